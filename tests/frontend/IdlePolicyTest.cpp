/*
 * Checks how long the frame loop may sleep and how much time the following frame is told has
 * passed. The first two tests feed plain values to the policy's functions. The last one runs real
 * routines in an engine and checks the two facts such a decision rests on: whether a routine wants
 * the next frame, and how many seconds remain until the nearest deadline.
 */
#include "frontend/IdlePolicy.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace vantor {
namespace {

// An allowance without end: sleep until an event comes.
constexpr double kForever = std::numeric_limits<double>::infinity();

TEST(IdlePolicyTest, SleepsOnlyWhenNothingIsDueBeforeTheNextDeadline) {
    struct Case {
        const char* what;
        IdlePolicy::State state;
        std::optional<double> allowance;  // nothing: run the next frame
    };
    // The state lists, in order: the frame drew something, a routine waits for the next frame, a
    // scene load is requested, seconds to the next deadline, a session runs. Any of the first
    // three rules out sleep. Otherwise the shorter of deadline and network poll counts, so 0.004 s
    // wins over the poll while 1.5 s does not. A deadline already past gives 0, not a negative
    // sleep.
    const std::vector<Case> cases = {
        {"still, nothing waits", {false, false, false, std::nullopt}, kForever},
        {"still, a pause of 1.5 s runs", {false, false, false, 1.5}, 1.5},
        {"a pause already over", {false, false, false, -0.01}, 0.0},
        {"the frame drew something new", {true, false, false, 1.5}, std::nullopt},
        {"a card in flight (next frame)", {false, true, false, std::nullopt}, std::nullopt},
        {"a scene load is requested", {false, false, true, std::nullopt}, std::nullopt},
        {"a session runs, nothing else", {false, false, false, std::nullopt, true}, IdlePolicy::kNetworkPoll},
        {"a session runs, a pause of 1.5 s", {false, false, false, 1.5, true}, IdlePolicy::kNetworkPoll},
        {"a session runs, a pause nearly over", {false, false, false, 0.004, true}, 0.004},
        {"a session runs, the frame drew", {true, false, false, std::nullopt, true}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IdlePolicy::sleepAllowance(c.state), c.allowance) << c.what;
}

TEST(IdlePolicyTest, FrameTimeIsRealButCapped) {
    struct Case {
        const char* what;
        double elapsed;
        double allowance;
        float expected;
    };
    // Time is capped at 0.1 s unless a finite sleep was allowed: 1.002 s after a 1 s pause counts
    // in full, or the pause would seem unfinished on waking. An endless allowance does not lift
    // the cap, and negative time becomes 0.
    const std::vector<Case> cases = {
        {"a frame at 60 per second", 1.0 / 60, 0, 1.0f / 60},
        {"a stall", 2.5, 0, 0.1f},
        {"woken by the deadline of a 1 s pause", 1.002, 1.0, 1.002f},
        {"woken early by a click", 0.4, 1.0, 0.4f},
        {"a sleep until an event, for minutes", 300, kForever, 0.1f},
        {"a clock going backwards", -0.01, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(IdlePolicy::frameTime(c.elapsed, c.allowance), c.expected) << c.what;
}

// What the loop reads from the engine before it sleeps.
class Waiter : public Component {
public:
    // Must be set before the first frame, when start() calls it. Keeping the function here also
    // keeps a lambda's captures alive while its coroutine runs.
    std::function<Routine()> body;

protected:
    void start() override { startRoutine(body()); }
};

struct Outlook {
    bool frameWaiters;
    std::optional<double> deadline;
};

// Runs a single frame, enough to start the routine and bring it to its first wait. The answers are
// returned as plain values because the engine ends with this function.
Outlook outlookAfterStart(std::function<Routine()> body, float timeScale = 1) {
    Engine engine;
    engine.time().setTimeScale(timeScale);
    auto o = GameObject::create("Waiter");
    o->addComponent<Waiter>()->body = std::move(body);
    engine.addRoot(std::move(o));
    engine.frame(0.25f);
    return {engine.routines().hasFrameWaiters(), engine.routines().secondsToNextDeadline()};
}

TEST(IdlePolicyTest, EngineTellsWhatItsRoutinesWaitFor) {
    Outlook pause = outlookAfterStart([]() -> Routine { co_await Wait(2.0f); });
    EXPECT_FALSE(pause.frameWaiters);
    ASSERT_TRUE(pause.deadline);
    // The full 2 s remain: the 0.25 s of the frame that started the routine are not taken off.
    EXPECT_NEAR(*pause.deadline, 2.0, 1e-6);

    Outlook slowed = outlookAfterStart([]() -> Routine { co_await Wait(2.0f); }, 0.5f);
    ASSERT_TRUE(slowed.deadline);
    // 2 scaled seconds at a time scale of 0.5 take 2 / 0.5 = 4 real ones, and real seconds are
    // what a sleeping loop needs.
    EXPECT_NEAR(*slowed.deadline, 4.0, 1e-6);  // scaled seconds at half speed

    Outlook frozen = outlookAfterStart([]() -> Routine { co_await Wait(2.0f); }, 0);
    EXPECT_FALSE(frozen.deadline);  // never ends while the time scale is 0
    EXPECT_FALSE(frozen.frameWaiters);

    // The same time scale of 0 as above, but a realtime wait ignores it and keeps its deadline.
    Outlook realtime = outlookAfterStart([]() -> Routine { co_await WaitRealtime(3.0f); }, 0);
    ASSERT_TRUE(realtime.deadline);
    EXPECT_NEAR(*realtime.deadline, 3.0, 1e-6);

    Outlook flight = outlookAfterStart([]() -> Routine {
        for (;;) co_await NextFrame();
    });
    EXPECT_TRUE(flight.frameWaiters);
    EXPECT_FALSE(flight.deadline);

    // A condition has no known time at which it turns true, so it has to be looked at every frame
    // and counts as a frame waiter.
    Outlook condition = outlookAfterStart([]() -> Routine { co_await WaitUntil([] { return false; }); });
    EXPECT_TRUE(condition.frameWaiters);

    Outlook done = outlookAfterStart([]() -> Routine { co_return; });
    EXPECT_FALSE(done.frameWaiters);
    EXPECT_FALSE(done.deadline);
}

}  // namespace
}  // namespace vantor
