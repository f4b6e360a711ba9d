/*
 * Checks the coroutines that move and turn an object over time, and the static handle
 * MoveObject::use through which they are reached. Time passes only through engine.frame(dt), so
 * positions and step counts can be computed by hand. Starting a routine runs its first step at
 * once with the latest frame's time, which is why tests call frame before start; a routine that
 * has arrived still needs one more frame to end. A second fixture builds scenes with their own
 * MoveObject to check which instance the handle refers to.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "motion/MoveObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

using MoveType = MoveObject::MoveType;

class MoveObjectTest : public ::testing::Test {
protected:
    // The sink is added first so that warnings from building the objects are caught as well.
    // MoveObject has to be in the engine before a test uses MoveObject::use.
    void SetUp() override {
        Log::addSink(log);
        auto mover = GameObject::create("MoveObject");
        mover->addComponent<MoveObject>();
        // The raw pointer stays valid after the move below, since only ownership of the object
        // passes to the engine.
        host = mover->addComponent<Component>();  // starts the routines, as a controller would
        engine.addRoot(std::move(mover));

        card = engine.addRoot(GameObject::create("Card"));
    }
    // Log is shared by all tests in the process, so a sink left behind would go on collecting the
    // messages of later ones.
    void TearDown() override { Log::removeSink(log); }

    // Starts the routine the way callers do: from the previous frame's time on.
    RoutineHandle start(Routine routine) { return host->startRoutine(std::move(routine)); }
    bool running(RoutineHandle h) { return engine.routines().isRunning(h); }

    // Steps until the card rests on target, counting the starting step.
    int stepsUntilOn(Vector3 target, float dt, int limit = 1000) {
        // Begins at 1 because start() has already made a step. The limit ends the loop if the card
        // never lands exactly on target.
        int steps = 1;
        while (card->transform().position() != target && steps < limit) {
            engine.frame(dt);
            ++steps;
        }
        return steps;
    }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Engine engine;
    Component* host = nullptr;
    GameObject* card = nullptr;
};

TEST_F(MoveObjectTest, QuarterSecondAtSixtyFramesTakesFifteenStepsAndEndsExactlyOnTarget) {
    const float dt = 1.0f / 60.0f;
    engine.frame(dt);
    // A plain lerp at t = 1 misses this end by rounding: from + (to - from) != to.
    const Vector3 from{100.0f, 7.1f, 0}, to{0.001f, -0.3f, 0};
    // A quarter second in sixtieths is 15 steps. The first is made here, so 14 frames bring the
    // card to its target.
    RoutineHandle h = start(MoveObject::use->Translation(card->transform(), from, to, 0.25f, MoveType::Time));

    float lastDistance = Vector3::distance(from, to);
    int steps = 1;
    while (running(h) && steps < 100) {
        const float d = Vector3::distance(card->transform().position(), to);
        EXPECT_LE(d, lastDistance) << "step " << steps;  // never backs off or overshoots
        lastDistance = d;
        engine.frame(dt);
        ++steps;
    }
    // One more frame than steps: the routine notices it is done after its wait.
    EXPECT_GE(steps - 1, 15);
    EXPECT_LE(steps - 1, 16);
    EXPECT_EQ(card->transform().position(), to);
}

TEST_F(MoveObjectTest, AFrameLongerThanTheMoveFinishesItInOneStep) {
    engine.frame(1.0f);
    RoutineHandle h =
        start(MoveObject::use->Translation(card->transform(), {0, 0, 0}, {50, 20, 0}, 0.25f, MoveType::Time));
    // The first step already covers a whole second, four times the move's duration, so progress is
    // clamped and the card stops on the target instead of flying past it.
    EXPECT_EQ(card->transform().position(), Vector3(50, 20, 0));
    // Landing and ending are separate: the routine is still waiting for the next frame and
    // finishes when that comes.
    EXPECT_TRUE(running(h));
    engine.frame(1.0f);
    EXPECT_FALSE(running(h));
}

TEST_F(MoveObjectTest, SpeedOfOneHundredOverFiftyUnitsLastsHalfASecondAndPassesHalfwayMidway) {
    const float dt = 1.0f / 64.0f;  // exact in binary, so the step count is exact
    engine.frame(dt);
    const Vector3 to{30, 40, 0};  // 50 units from the origin
    // With MoveType::Speed the value is units per second, so 50 units at 100 last 0.5 s, or 32
    // steps of 1/64 s.
    start(MoveObject::use->Translation(card->transform(), {0, 0, 0}, to, 100.0f, MoveType::Speed));
    for (int i = 1; i < 16; ++i) engine.frame(dt);
    EXPECT_EQ(card->transform().position(), Vector3(15, 20, 0));  // step 16 of 32: t = 0.5
    // The helper counts the step already made as its first. Sixteen more frames make it return 17,
    // and 16 + 17 - 1 = 32.
    EXPECT_EQ(16 + stepsUntilOn(to, dt) - 1, 32);                  // 32 x 1/64 s
}

TEST_F(MoveObjectTest, PositionFollowsTheEasedCurve) {
    engine.frame(0.25f);
    start(MoveObject::use->Translation(card->transform(), {0, 0, 0}, {100, 0, 0}, 1.0f, MoveType::Time));
    // smoothstep at t = 0.25, 0.5, 0.75, 1: slow start, halfway at the middle, slow stop.
    const float expected[] = {15.625f, 50.0f, 84.375f, 100.0f};
    for (float x : expected) {
        EXPECT_FLOAT_EQ(card->transform().position().x, x);
        engine.frame(0.25f);
    }
}

TEST(SmoothstepTest, ClampsAndHasFlatEnds) {
    EXPECT_EQ(MoveObject::smoothstep(-1.0f), 0.0f);
    EXPECT_EQ(MoveObject::smoothstep(0.0f), 0.0f);
    EXPECT_EQ(MoveObject::smoothstep(0.5f), 0.5f);
    EXPECT_EQ(MoveObject::smoothstep(1.0f), 1.0f);
    EXPECT_EQ(MoveObject::smoothstep(3.0f), 1.0f);
    // Zero velocity at both ends: the first and last thousandth cover far less than a thousandth.
    EXPECT_LT(MoveObject::smoothstep(0.001f), 1e-5f);
    EXPECT_GT(MoveObject::smoothstep(0.999f), 1.0f - 1e-5f);
}

TEST_F(MoveObjectTest, RelativeMovesStartFromWhereTheObjectIsWhenTheyStart) {
    engine.frame(0.5f);
    card->transform().setPosition({10, 0, 0});
    // Making the routine runs none of its body, so the start position is not read until start() is
    // called.
    Routine to = MoveObject::use->TranslateTo(card->transform(), {20, 0, 0}, 1.0f, MoveType::Time);
    card->transform().setPosition({0, 0, 0});  // moved between making and starting the routine
    RoutineHandle h = start(std::move(to));
    EXPECT_EQ(card->transform().position(), Vector3(10, 0, 0));  // halfway from 0, not from 10
    engine.frame(0.5f);
    EXPECT_EQ(card->transform().position(), Vector3(20, 0, 0));
    engine.frame(0.5f);
    EXPECT_FALSE(running(h));

    card->transform().setPosition({5, 5, 0});
    // Without a separate end point the vector is an offset: (5, 5) plus (0, 40) ends at (5, 45).
    h = start(MoveObject::use->Translation(card->transform(), Vector3{0, 40, 0}, 0.5f, MoveType::Time));
    engine.frame(0.5f);
    EXPECT_EQ(card->transform().position(), Vector3(5, 45, 0));
    engine.frame(0.5f);
    EXPECT_FALSE(running(h));
}

TEST_F(MoveObjectTest, UnusableValuesLandAtOnceAndOnlyBadOnesAreLogged) {
    struct Case {
        const char* name;
        Vector3 from;
        float value;
        MoveType type;
        // Whether a warning is expected. A zero duration, or no distance to cover, is a normal
        // request to be there at once and stays silent.
        bool warns;
    };
    const Case cases[] = {
        {"zero duration", {0, 0, 0}, 0.0f, MoveType::Time, false},
        {"no distance to cover", {9, 9, 0}, 100.0f, MoveType::Speed, false},
        {"negative duration", {0, 0, 0}, -1.0f, MoveType::Time, true},
        {"endless duration", {0, 0, 0}, INFINITY, MoveType::Time, true},
        {"zero speed", {0, 0, 0}, 0.0f, MoveType::Speed, true},
        {"negative speed", {0, 0, 0}, -5.0f, MoveType::Speed, true},
    };
    // In the first case both the frame time and the duration are then zero, so progress cannot be
    // had by dividing one by the other.
    engine.frame(0.0f);  // no frame time yet: the first step must still land
    for (const Case& c : cases) {
        log->clear();
        // A place that is neither start nor target, so a card left on the target by the previous
        // case cannot make this one pass.
        card->transform().setPosition({1, 2, 3});
        RoutineHandle h = start(MoveObject::use->Translation(card->transform(), c.from, {9, 9, 0}, c.value, c.type));
        EXPECT_EQ(card->transform().position(), Vector3(9, 9, 0)) << c.name;
        engine.frame(0.1f);
        EXPECT_FALSE(running(h)) << c.name;
        EXPECT_EQ(log->contains(LogLevel::Warning, "MoveObject.Translation"), c.warns) << c.name;
    }
}

TEST_F(MoveObjectTest, RotationTurnsEvenlyOnTopOfTheCurrentRotation) {
    engine.frame(0.125f);
    card->transform().setRotation(Quaternion::euler({0, 0, 30}));
    // The angle is added to the 30 degrees already there, so the end is 120. At 0.125 s a step the
    // turn takes four steps, the first made here.
    RoutineHandle h = start(MoveObject::use->Rotation(card->transform(), {0, 0, 90}, 0.5f));
    engine.frame(0.125f);  // t = 0.5: no easing, so half the turn
    EXPECT_NEAR(card->transform().rotation().zDegrees(), 75.0f, 1e-3f);
    engine.frame(0.125f);
    engine.frame(0.125f);
    EXPECT_NEAR(card->transform().rotation().zDegrees(), 120.0f, 1e-3f);
    engine.frame(0.125f);
    EXPECT_FALSE(running(h));
    EXPECT_NEAR(card->transform().rotation().zDegrees(), 120.0f, 1e-3f);
}

TEST_F(MoveObjectTest, AFlightWhoseObjectIsDestroyedEndsQuietlyAndTheCallerGoesOn) {
    engine.frame(1.0f / 60.0f);
    bool callerResumed = false;
    // The lambda captures nothing. The inner routine is moved into the coroutine's own frame,
    // while the flag is held by reference and must outlive the flight.
    auto flight = [](Routine move, bool& resumed) -> Routine {
        co_await move;
        resumed = true;
    };
    RoutineHandle h = start(flight(
        MoveObject::use->Translation(card->transform(), {0, 0, 0}, {100, 0, 0}, 0.25f, MoveType::Time),
        callerResumed));
    engine.frame(1.0f / 60.0f);
    engine.destroy(card);
    engine.frame(1.0f / 60.0f);  // destroyed at the end of this frame
    // The object is gone by this frame. The move has to notice that and return normally, or the
    // awaiting caller would never go on.
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(callerResumed);
    EXPECT_FALSE(running(h));
    EXPECT_TRUE(log->entries().empty());
}

// Registers two scenes, each building one MoveObject, and notes the latest instance per scene name
// so a test can compare it with MoveObject::use.
class MoveObjectSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log);
        for (const char* name : {"A", "B"}) {
            // Capturing name by value copies just a pointer, which is enough because it points to
            // a string literal.
            engine.registerScene(name, [this, name](Scene& scene) {
                auto o = GameObject::create(std::string("MoveObject ") + name);
                built[name] = o->addComponent<MoveObject>();
                scene.add(std::move(o));
            });
        }
    }
    void TearDown() override { Log::removeSink(log); }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Engine engine;
    std::map<std::string, MoveObject*> built;
};

TEST_F(MoveObjectSceneTest, ASecondInstanceIsRefusedButTheNextSceneTakesOver) {
    const char* warning = "Only one instance of the MoveObject script in a scene is allowed";
    engine.loadScene("A");
    engine.frame(0.02f);
    EXPECT_EQ(MoveObject::use.get(), built["A"]);

    auto extra = GameObject::create("Second MoveObject");
    extra->addComponent<MoveObject>();
    // The instance from scene A is still alive here, so the newcomer is turned away with a warning
    // and the handle does not change.
    engine.addRoot(std::move(extra));
    EXPECT_EQ(log->count(LogLevel::Warning, warning), 1u);
    EXPECT_EQ(MoveObject::use.get(), built["A"]);

    engine.loadScene("B");
    engine.frame(0.02f);
    EXPECT_EQ(MoveObject::use.get(), built["B"]);
    // The count stays at 1: scene A's instance went with its scene, so B's takes over without
    // being treated as a second one.
    EXPECT_EQ(log->count(LogLevel::Warning, warning), 1u);
}

TEST_F(MoveObjectSceneTest, AnEngineStartForgetsTheInstance) {
    engine.loadScene("A");
    engine.frame(0.02f);
    ASSERT_TRUE(MoveObject::use);
    // Constructing an engine clears the static handle, although the first engine and its scene
    // still exist.
    Engine next;
    EXPECT_FALSE(MoveObject::use);
}

}  // namespace
}  // namespace vantor
