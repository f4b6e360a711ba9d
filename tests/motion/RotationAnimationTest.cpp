/*
 * Checks that a RotationAnimation turns two objects in opposite directions at 50 degrees a second,
 * stops while inactive and copes with one object being destroyed. Frames last 0.1 s, so an object
 * turns 5 degrees per frame, and the tests compare angles before and after a number of frames.
 */
#include "engine/Engine.h"
#include "motion/RotationAnimation.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace vantor {
namespace {

// z of a rotation as a running angle; the tests stay well inside (-180, 180).
float z(GameObject* o) { return o->transform().rotation().zDegrees(); }

class RotationAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.frame(0.1f);
        clockWise = engine.addRoot(GameObject::create("Sun rays"));
        antiClockWise = engine.addRoot(GameObject::create("Inner ring"));
        auto o = GameObject::create("Spinner");
        animation = o->addComponent<RotationAnimation>();
        // Both targets are set before the spinner joins the engine, so they are in place when it
        // becomes active.
        animation->ClockWise = clockWise;
        animation->AntiClockWise = antiClockWise;
        spinner = engine.addRoot(std::move(o));
    }

    // Angle turned by each object over some frames of 0.1 s.
    std::pair<float, float> turnedOver(int frames) {
        // Measuring differences leaves out turning done earlier, such as on activation.
        const float cw = z(clockWise), acw = z(antiClockWise);
        for (int i = 0; i < frames; ++i) engine.frame(0.1f);
        return {z(clockWise) - cw, z(antiClockWise) - acw};
    }

    Engine engine;
    GameObject* clockWise = nullptr;
    GameObject* antiClockWise = nullptr;
    GameObject* spinner = nullptr;
    RotationAnimation* animation = nullptr;
};

TEST_F(RotationAnimationTest, SpinsBothWaysOnlyWhileActiveAndNeverFasterAfterARestart) {
    auto [cw, acw] = turnedOver(4);  // 50 degrees a second
    EXPECT_NEAR(cw, 20.0f, 1e-3f);
    EXPECT_NEAR(acw, -20.0f, 1e-3f);

    spinner->setActive(false);
    std::tie(cw, acw) = turnedOver(3);
    EXPECT_NEAR(cw, 0.0f, 1e-4f);
    EXPECT_NEAR(acw, 0.0f, 1e-4f);

    spinner->setActive(true);
    animation->setEnabled(false);
    animation->setEnabled(true);
    // Two frames must give 10 degrees. A spin left running beside the restarted one would give 20.
    std::tie(cw, acw) = turnedOver(2);
    EXPECT_NEAR(cw, 10.0f, 1e-3f);
    EXPECT_NEAR(acw, -10.0f, 1e-3f);
}

TEST_F(RotationAnimationTest, ASpunObjectDestroyedStopsOnlyItsOwnSpin) {
    engine.destroy(antiClockWise);
    engine.frame(0.1f);
    // The component's reference to the destroyed object now tests false, and the other object must
    // keep turning at its usual 5 degrees.
    EXPECT_FALSE(animation->AntiClockWise);
    const float before = z(clockWise);
    engine.frame(0.1f);
    EXPECT_NEAR(z(clockWise) - before, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace vantor
