/*
 * Checks on-screen messages by stepping a real engine in fixed frames and inspecting the objects
 * that Toast::ShowToast leaves among its roots. ShowToast is static and takes no engine, so the
 * tests find each message again by its clone name. Elapsed time comes only from the frames a test
 * runs, which lets the checks fall exactly one frame either side of an expiry. The message
 * template has to be registered before the first call, and the last test takes it away to reach
 * the failure path.
 */
#include "services/Toast.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "scenes/ServiceObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Frames of 1/8 s: a whole number of them makes each second exactly.
constexpr float kDt = 0.125f;

class ToastTest : public ::testing::Test {
protected:
    // Runs before each test, so the template is back even after the test that removes it.
    void SetUp() override { registerMessageTemplate(); }

    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.875 s gives 7 frames, 1.1 s gives 9
        // (1.125 s), and 0 runs none.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) engine_.frame(kDt);
    }

    // The messages on screen, oldest first.
    std::vector<GameObject*> shown() const {
        std::vector<GameObject*> out;
        // A destroyed message can still be among the roots, so pending ones are left out. The
        // pointers stay owned by the engine; fetch them again after running frames.
        for (const auto& root : engine_.roots())
            if (root->name() == "Message(Clone)" && !root->pendingDestroy()) out.push_back(root.get());
        return out;
    }

    static std::string textOf(GameObject* toast) {
        return toast->child(0)->getComponentInChildren<Text>(true)->text;
    }
    static Vector3 boxAt(GameObject* toast) { return toast->child(0)->transform().position(); }

    Engine engine_;
};

TEST_F(ToastTest, EachLengthStaysForItsTime) {
    struct Case {
        Toast::LENGTH length;
        double seconds;
    };
    // The 9 matches none of the three named lengths and is expected to last as long as LONG.
    const Case cases[] = {{Toast::SHORT, 1}, {Toast::MEDIUM, 2}, {Toast::LONG, 3}, {static_cast<Toast::LENGTH>(9), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.length));
        Toast::ShowToast("Please Select Appropriate Amount !!!!", Toast::BOTTOM, c.length);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(textOf(shown()[0]), "Please Select Appropriate Amount !!!!");
        // For SHORT this is 7 frames, ending at 0.875 s with the message still up; the eighth
        // reaches 1 s and must remove it.
        run(c.seconds - kDt);
        EXPECT_EQ(shown().size(), 1u);
        run(kDt);
        EXPECT_TRUE(shown().empty());
    }
}

TEST_F(ToastTest, TopAndBottomSitNearTheirEdgeAboveEverything) {
    Toast::ShowToast("top", Toast::TOP, Toast::SHORT);
    Toast::ShowToast("bottom", Toast::BOTTOM, Toast::SHORT);
    Toast::ShowToast("other value", static_cast<Toast::POSITION>(4), Toast::SHORT);
    auto toasts = shown();
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(boxAt(toasts[0]), Vector3(640, 100, 0));
    EXPECT_EQ(boxAt(toasts[1]), Vector3(640, 620, 0));
    EXPECT_EQ(boxAt(toasts[2]).x, 640);
    // Only the half is checked, 360 being midway between 100 and 620, because the message already
    // at 620 pushes this one off the exact edge place.
    EXPECT_GT(boxAt(toasts[2]).y, 360) << "any value but TOP goes to the bottom";
    for (GameObject* t : toasts) EXPECT_EQ(t->sortingOrder(), Toast::kSortingOrder);
    EXPECT_EQ(engine_.rootsInDrawOrder().back(), toasts.back());
}

TEST_F(ToastTest, TwoToastsKeepTheirOwnTimersAndDoNotOverlap) {
    Toast::ShowToast("first", Toast::BOTTOM, Toast::SHORT);
    run(0.5);
    Toast::ShowToast("second", Toast::BOTTOM, Toast::SHORT);
    auto both = shown();
    ASSERT_EQ(both.size(), 2u);
    const Rect a = both[0]->child(0)->transform().worldRect();
    const Rect b = both[1]->child(0)->transform().worldRect();
    // Both boxes are centred on the same x, so only the vertical spans matter. Either may be the
    // upper one, and touching edges are allowed.
    EXPECT_TRUE(a.y + a.height <= b.y || b.y + b.height <= a.y) << "the second message covers the first";

    run(0.5);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(textOf(shown()[0]), "second");
    run(0.5);
    EXPECT_TRUE(shown().empty());

    // With the stack empty again, a new message takes the edge place.
    Toast::ShowToast("third", Toast::BOTTOM, Toast::SHORT);
    EXPECT_EQ(boxAt(shown()[0]), Vector3(640, 620, 0));
}

// A scene with buttons along its bottom edge names a free place; its bottom
// messages go there, a place high on the screen stacking them downwards,
// and top messages keep their edge.
TEST_F(ToastTest, ASceneToastPlaceTakesTheBottomMessagesAndStacksThemAwayFromTheEdge) {
    auto place = GameObject::create(Toast::kPlaceName);
    place->transform().localPosition = {640, 65, 0};
    // The engine takes ownership here; the raw pointer is kept only to destroy the place later.
    GameObject* placed = engine_.addRoot(std::move(place));
    run(0);
    Toast::ShowToast("first", Toast::BOTTOM, Toast::SHORT);
    Toast::ShowToast("second", Toast::BOTTOM, Toast::SHORT);
    Toast::ShowToast("top", Toast::TOP, Toast::SHORT);
    auto toasts = shown();
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(boxAt(toasts[0]), Vector3(640, 65, 0));
    EXPECT_EQ(boxAt(toasts[1]), Vector3(640, 155, 0)) << "the next one below it, on screen";
    // The top message stays at 100 although that lies between 65 and 155, so it takes no part in
    // the bottom stack.
    EXPECT_EQ(boxAt(toasts[2]), Vector3(640, 100, 0));

    // Without the place (another scene), the bottom edge again.
    engine_.destroy(placed);
    // Outlasts the 1 s messages, so the next one meets an empty stack.
    run(1.5);
    Toast::ShowToast("later", Toast::BOTTOM, Toast::SHORT);
    EXPECT_EQ(boxAt(shown()[0]), Vector3(640, 620, 0));
}

TEST_F(ToastTest, TheSameMessageAgainReplacesTheOneShown) {
    Toast::ShowToast("Please Select Appropriate Amount !!!!", Toast::BOTTOM, Toast::MEDIUM);
    Toast::ShowToast("other", Toast::BOTTOM, Toast::MEDIUM);
    run(1.5);
    Toast::ShowToast("Please Select Appropriate Amount !!!!", Toast::BOTTOM, Toast::MEDIUM);
    run(0);
    auto toasts = shown();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(textOf(toasts[0]), "other");
    EXPECT_EQ(textOf(toasts[1]), "Please Select Appropriate Amount !!!!");
    EXPECT_EQ(boxAt(toasts[1]), Vector3(640, 620, 0)) << "the repeat takes the freed place at the edge";
    // Its own full time from the repeat on.
    run(1.0);
    // At 2.5 s "other" has passed its 2 s, while the repeat, started at 1.5 s, lasts until 3.5 s.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(textOf(shown()[0]), "Please Select Appropriate Amount !!!!");
    run(1.1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ToastTest, StillGoesAwayWhileTheGameIsPaused) {
    // With game time stopped, the message can expire only if its timer counts unscaled time.
    engine_.time().setTimeScale(0);
    Toast::ShowToast("Watch Video For Free 1000 Coins", Toast::BOTTOM, Toast::LONG);
    run(3);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ToastTest, MissingTemplateIsLoggedAndNothingIsShown) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    TemplateRegistry::remove("Message");
    Toast::ShowToast("lost", Toast::TOP, Toast::SHORT);
    // The sink is detached once the call is done; the test's own shared pointer keeps the log
    // readable below.
    Log::removeSink(log);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(log->contains(LogLevel::Error, "Toast \"lost\" not shown"));
}

}  // namespace
}  // namespace vantor
