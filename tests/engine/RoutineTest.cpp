/*
 * Runs coroutine routines on a real engine, frame by frame, and checks when they resume, in what
 * order and when they are freed. A test builds a World, starts routines on its host component,
 * advances it with run() and compares counters or event lists against exact frame numbers.
 * Starting a routine runs it at once up to its first suspension. Later steps come between update
 * and late update, or at the end of the frame. Flags written by a routine's destructor must
 * outlive the World, because engine teardown frees what is still running.
 */
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr float k60fps = 1.0f / 60.0f;

// Asks the engine that is current at the call, so routines and helpers need no World passed in. It
// is 0 before the first run().
std::uint64_t frameNo() { return Engine::current().time().frameCount(); }

// "what@frame", so one vector shows both the order and the frame of each step.
struct Events {
    std::vector<std::string> list;
    void add(const std::string& what) { list.push_back(what + "@" + std::to_string(frameNo())); }
};

// Lives in a routine's coroutine frame: set once that frame is destroyed, so a
// test can tell a stopped routine was freed and not just left suspended.
struct FrameGuard {
    // Points at a flag owned by the test. The guard exists only once the routine's body has begun,
    // so a routine that never started leaves the flag alone.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

class Host : public Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void update() override {
        // Calling an empty std::function throws, so a host without a hook has to skip the call.
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

// One engine with a host component on a root object.
struct World {
    Engine engine;
    // Not owned: the component belongs to its object, which the engine holds, so this dangles once
    // the host is destroyed.
    Host* host = nullptr;

    World() { host = addHost("Host"); }

    // Adds the object below parent, or as a root if parent is null. Ownership moves on to the
    // tree, but the object stays where it is, so h remains valid for the caller.
    Host* addHost(const std::string& name, GameObject* parent = nullptr) {
        auto o = GameObject::create(name);
        Host* h = o->addComponent<Host>();
        if (parent)
            parent->addChild(std::move(o));
        else
            engine.addRoot(std::move(o));
        return h;
    }
    // Time is only the dt handed to each frame. Nothing sleeps, so results do not depend on the
    // speed of the machine.
    void run(int frames, float dt = k60fps) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
};

class RoutineTest : public testing::Test {
protected:
    RoutineTest() { Log::addSink(log_); }
    ~RoutineTest() override { Log::removeSink(log_); }

    // The initializer runs before the constructor body, so addSink() gets a finished sink.
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

// Leaves *resumedAt alone until the wait is over, so a zero there means still waiting.
Routine waitScaled(float seconds, std::uint64_t* resumedAt) {
    co_await Wait(seconds);
    *resumedAt = frameNo();
}

// Real time also comes from the dt of the frames, not from a wall clock, but without the time
// scale.
Routine waitReal(float seconds, std::uint64_t* resumedAt) {
    co_await WaitRealtime(seconds);
    *resumedAt = frameNo();
}

// Counts before it waits: the first tick falls in the start itself, so after n frames the count is
// n + 1. The loop has no exit, so only destroying its frame sets *freed.
Routine ticker(int* ticks, bool* freed) {
    FrameGuard guard{freed};
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

// ---- waits ---------------------------------------------------------------

TEST_F(RoutineTest, ScaledWaitResumesInTheFrameItsTimeIsUp) {
    struct Case {
        float seconds;
        float dt;
        int startAfter;  // frames run before the routine starts
        std::uint64_t framesLater;
    };
    // When the summed frame times miss the wait by rounding alone, as with fifty times 0.02f
    // against 1, the routine must still resume in that frame and not one later.
    const Case cases[] = {
        {0.25f, k60fps, 0, 15},   // summed float frame times land just past 0.25
        {0.25f, k60fps, 10, 15},  // counted from when it started
        {1.0f, k60fps, 0, 60},
        {1.0f, 1.0f / 50, 0, 50},  // 0.02f is a hair under 0.02: fifty of them fall short of 1
        {0.3f, 0.1f, 0, 3},
        {0.1f, 1.0f / 30, 0, 3},
        {0.3f, 0.125f, 0, 3},  // not a whole number of frames: the first frame past it
        {0.0f, k60fps, 0, 1},  // never in the frame it started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at dt " << c.dt << " after "
                                        << c.startAfter << " frames");
        World w;
        w.run(c.startAfter, c.dt);
        std::uint64_t resumedAt = 0;
        w.host->startRoutine(waitScaled(c.seconds, &resumedAt));
        // Stops one frame short of the expected one: for 15 that is 14 frames, and the wait must
        // still be open.
        w.run(static_cast<int>(c.framesLater) - 1, c.dt);
        EXPECT_EQ(resumedAt, 0u) << "resumed early";
        // Running well past the expected frame lets a late resume record its number, so a failure
        // shows how late it was.
        w.run(100, c.dt);
        EXPECT_EQ(resumedAt, c.startAfter + c.framesLater);
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    World w;
    std::uint64_t scaled = 0, startedFrozen = 0, real = 0;
    // Ten frames use up 1/6 s of this wait before the freeze, which leaves 1/3 s, or 20 frames,
    // for afterwards.
    w.host->startRoutine(waitScaled(0.5f, &scaled));  // needs 30 frames at 60 fps
    w.host->startRoutine(waitReal(0.5f, &real));
    w.run(10);
    w.engine.time().setTimeScale(0);
    w.run(40);
    w.host->startRoutine(waitScaled(0.25f, &startedFrozen));  // started at frame 50
    w.run(60);
    // The real-time wait ends at frame 30, in the middle of the freeze, while both scaled ones
    // stay put.
    EXPECT_EQ(real, 30u);
    EXPECT_EQ(scaled, 0u);
    EXPECT_EQ(startedFrozen, 0u);

    w.engine.time().setTimeScale(1);  // back at frame 110 with 1/3 s behind the first wait
    w.run(100);
    // Fifteen full frames after frame 110, since nothing was counted while frozen. The first wait
    // needs its remaining 20 and ends at 130.
    EXPECT_EQ(startedFrozen, 125u);
    EXPECT_EQ(scaled, 130u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    World w;
    Events ev;
    bool open = false;
    // Everything is passed as a parameter because a coroutine keeps its parameters in its own
    // frame. Captures would stay in the lambda object, which may be gone when the routine resumes.
    auto gate = [](std::function<bool()> cond, Events* ev, std::string name) -> Routine {
        ev->add(name + " waits");
        co_await WaitUntil(std::move(cond));
        ev->add(name + " through");
    };
    // update runs before the routine step, so a condition that turns true in frame 4 is noticed in
    // frame 4.
    w.host->onUpdate = [&] {
        if (frameNo() == 4) open = true;
    };
    w.host->startRoutine(gate([] { return true; }, &ev, "already open"));
    w.host->startRoutine(gate([&] { return open; }, &ev, "closed"));
    w.run(10);
    // A condition that already holds does not suspend the routine at all, hence both of its events
    // at frame 0.
    EXPECT_EQ(ev.list, (std::vector<std::string>{"already open waits@0", "already open through@0",
                                                 "closed waits@0", "closed through@4"}));
}

// ---- ordering --------------------------------------------------------------

Routine inner(Events* ev) {
    ev->add("inner begins");
    co_await NextFrame();
    ev->add("inner ends");
}

// Finishes without ever suspending, so the awaiting routine goes on in the same frame.
Routine quick(Events* ev) {
    ev->add("quick");
    co_return;
}

Routine middle(Events* ev) {
    ev->add("middle begins");
    // The child's end resumes this routine directly, in that same frame, not in the following one.
    co_await inner(ev);
    ev->add("middle resumes");
    co_await Wait(0.25f);
    ev->add("middle ends");
}

Routine outer(Events* ev) {
    ev->add("outer begins");
    co_await quick(ev);
    co_await middle(ev);
    ev->add("outer resumes");
    co_await NextFrame();
    ev->add("outer ends");
}

TEST_F(RoutineTest, NestedAwaitsResumeInOrderInTheRightFrame) {
    World w;
    Events ev;
    // The first suspension is the NextFrame in inner, three levels down, so all the beginnings
    // fall in frame 0. inner ends in frame 1, the wait takes frames 2 and 3, and the last
    // NextFrame ends outer in frame 4.
    RoutineHandle h = w.host->startRoutine(outer(&ev));
    const float dt = 0.125f;  // exact in binary, so Wait(0.25) is two frames
    w.run(3, dt);
    // After frame 3 only outer's final NextFrame is pending, and the handle must still report the
    // chain as running.
    EXPECT_TRUE(w.engine.routines().isRunning(h));
    w.run(5, dt);
    EXPECT_FALSE(w.engine.routines().isRunning(h));
    EXPECT_EQ(ev.list, (std::vector<std::string>{
                           "outer begins@0", "quick@0", "middle begins@0", "inner begins@0",
                           "inner ends@1", "middle resumes@1", "middle ends@3", "outer resumes@3",
                           "outer ends@4"}));
}

TEST_F(RoutineTest, TwoRoutinesOnOneObjectBothRun) {
    // Declared before the World because its teardown frees both tickers, which then write to these
    // flags.
    int a = 0, b = 0;
    bool freedA = false, freedB = false;
    World w;
    w.host->startRoutine(ticker(&a, &freedA));
    w.host->startRoutine(ticker(&b, &freedB));
    w.run(5);
    EXPECT_EQ(a, 6);  // once at start, then once a frame
    EXPECT_EQ(b, 6);
    EXPECT_EQ(w.engine.routines().runningCount(), 2u);
}

Routine stepper(Events* ev) {
    co_await NextFrame();
    ev->add("next");
    // Asked for during frame 1's routine step, so it is served at the end of that same frame.
    co_await EndOfFrame();
    ev->add("end");
    co_await EndOfFrame();  // from the end-of-frame step: the next frame's end
    ev->add("end again");
    // Requested at the end of frame 2, so it resumes in frame 3's routine step.
    co_await NextFrame();
    ev->add("next again");
}

Routine lateStarter(Events* ev) {
    ev->add("started in update");
    co_await NextFrame();
    ev->add("resumed");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameRunAroundUpdateAndLateUpdate) {
    World w;
    Events ev;
    w.host->onUpdate = [&] {
        ev.add("update");
        // Started in frame 1's update, before that frame's routine step. Its NextFrame must still
        // mean frame 2 and not the step about to come.
        if (frameNo() == 1) w.host->startRoutine(lateStarter(&ev));
    };
    w.host->onLateUpdate = [&] { ev.add("lateUpdate"); };
    w.host->startRoutine(stepper(&ev));
    w.run(3);
    EXPECT_EQ(ev.list,
              (std::vector<std::string>{"update@1", "started in update@1", "next@1", "lateUpdate@1",
                                        "end@1", "update@2", "resumed@2", "lateUpdate@2",
                                        "end again@2", "update@3", "next again@3",
                                        "lateUpdate@3"}));
}

// ---- stopping ----------------------------------------------------------------

Routine target(int* ticks, bool* freed, std::function<void(int)> afterTick) {
    FrameGuard guard{freed};
    for (;;) {
        ++*ticks;
        // The hook may stop the very routine that is calling it, so this frame has to stay alive
        // until the next suspension. It sees the count after the increment: 1 at the start, 2 in
        // frame 1.
        if (afterTick) afterTick(*ticks);
        co_await NextFrame();
    }
}

// Takes the handle by pointer and reads it only when stopping. The two waits place the stop in
// frame 2's routine step.
Routine stopAfterTwoFrames(Host* owner, const RoutineHandle* h) {
    co_await NextFrame();
    co_await NextFrame();
    owner->stopRoutine(*h);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndAreFreed) {
    enum class Way { FromOutside, FromItself, FromAnotherRoutine, AllFromOutside, AllFromItself };
    struct Case {
        const char* name;
        Way way;
        bool siblingStops;  // the owner's other routine
    };
    const Case cases[] = {
        {"stopRoutine from outside", Way::FromOutside, false},
        {"stopRoutine from inside itself", Way::FromItself, false},
        {"stopRoutine from another routine", Way::FromAnotherRoutine, false},
        {"stopAllRoutines from outside", Way::AllFromOutside, true},
        {"stopAllRoutines from inside", Way::AllFromItself, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine: its teardown frees the routines left running.
        int ticks = 0, siblingTicks = 0, bystanderTicks = 0;
        bool freed = false, siblingFreed = false, bystanderFreed = false;
        RoutineHandle h;
        World w;
        Host* other = w.addHost("Other");
        std::function<void(int)> afterTick;
        if (c.way == Way::FromItself)
            afterTick = [&](int t) {
                // Tick 3 is frame 2. h is captured by reference because it gets its value only
                // when startRoutine returns, after this closure was made.
                if (t == 3) w.host->stopRoutine(h);
            };
        if (c.way == Way::AllFromItself)
            afterTick = [&](int t) {
                if (t == 3) w.host->stopAllRoutines();
            };
        h = w.host->startRoutine(target(&ticks, &freed, afterTick));
        w.host->startRoutine(ticker(&siblingTicks, &siblingFreed));
        // Belongs to another host, so stopping all routines of the first one must not touch it.
        other->startRoutine(ticker(&bystanderTicks, &bystanderFreed));
        // Started after the target, so the target has had its tick in frame 2 before this one
        // stops it. That keeps the count at 3 in all cases.
        if (c.way == Way::FromAnotherRoutine) other->startRoutine(stopAfterTwoFrames(w.host, &h));

        w.run(2);  // the target ticks at start and in frames 1 and 2
        if (c.way == Way::FromOutside) w.host->stopRoutine(h);
        if (c.way == Way::AllFromOutside) w.host->stopAllRoutines();
        int siblingAtStop = siblingTicks;
        w.run(8);

        EXPECT_EQ(ticks, 3);
        EXPECT_TRUE(freed);
        // The handle outlives its routine and must then simply report that it is not running.
        EXPECT_FALSE(w.engine.routines().isRunning(h));
        EXPECT_EQ(siblingFreed, c.siblingStops);
        if (c.siblingStops) {
            EXPECT_EQ(siblingTicks, siblingAtStop);
        }
        EXPECT_FALSE(bystanderFreed);
        // One tick at the start and one for each of the ten frames.
        EXPECT_EQ(bystanderTicks, 11);
    }
}

TEST_F(RoutineTest, ADestroyedOwnerStopsItsRoutinesAtTheEndOfTheFrame) {
    enum class Target { Component, Object, ParentObject };
    struct Case {
        const char* name;
        Target target;
        bool byItsOwnRoutine;  // else by another component's update
    };
    const Case cases[] = {
        {"component, from update", Target::Component, false},
        {"object, from update", Target::Object, false},
        {"parent object, from update", Target::ParentObject, false},
        {"component, by its own routine", Target::Component, true},
        {"object, by its own routine", Target::Object, true},
        {"parent object, by its own routine", Target::ParentObject, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ticks = 0;
        bool tickerFreed = false, longFreed = false, eofFreed = false;
        std::uint64_t longResumed = 0;
        std::vector<std::uint64_t> endsOfFrame;
        World w;
        GameObject* parent = w.engine.addRoot(GameObject::create("Parent"));
        Host* doomed = w.addHost("Doomed", parent);
        // These references turn false once what they point at is destroyed, so they can be tested
        // later, when the raw pointer no longer may be used.
        Ptr<Host> doomedRef = doomed;
        Ptr<GameObject> doomedObject = &doomed->gameObject();

        auto destroyIt = [&] {
            if (c.target == Target::Component) w.engine.destroy(doomed);
            if (c.target == Target::Object) w.engine.destroy(&doomed->gameObject());
            if (c.target == Target::ParentObject) w.engine.destroy(parent);
        };
        auto longWait = [](std::uint64_t* resumed, bool* freed) -> Routine {
            FrameGuard guard{freed};
            co_await Wait(1.0f);
            *resumed = frameNo();
        };
        auto eofLoop = [](std::vector<std::uint64_t>* ends, bool* freed) -> Routine {
            FrameGuard guard{freed};
            for (;;) {
                co_await EndOfFrame();
                ends->push_back(frameNo());
            }
        };
        std::function<void(int)> afterTick;
        if (c.byItsOwnRoutine) {
            afterTick = [&](int t) {
                if (t == 4) destroyIt();  // tick 4 is frame 3's routine step
            };
        } else {
            w.host->onUpdate = [&] {
                // Comes before frame 3's routine step, so the fourth tick follows the destroy
                // request. Both variants therefore expect the same count.
                if (frameNo() == 3) destroyIt();
            };
        }
        doomed->startRoutine(target(&ticks, &tickerFreed, afterTick));
        doomed->startRoutine(longWait(&longResumed, &longFreed));
        doomed->startRoutine(eofLoop(&endsOfFrame, &eofFreed));

        w.run(3);
        EXPECT_EQ(ticks, 4) << "still runs in the frame it was destroyed";
        // Destruction waits until the end-of-frame routines have run, so frame 3 is still in the
        // list.
        EXPECT_EQ(endsOfFrame, (std::vector<std::uint64_t>{1, 2, 3}));
        EXPECT_TRUE(tickerFreed && longFreed && eofFreed);
        EXPECT_FALSE(doomedRef);
        // Destroying only the component leaves its object in the scene; the other two targets take
        // the object along.
        EXPECT_EQ(static_cast<bool>(doomedObject), c.target == Target::Component);

        // The long wait needs 60 frames, so 80 more would expose one that had survived its owner.
        w.run(80);
        EXPECT_EQ(ticks, 4);
        EXPECT_EQ(longResumed, 0u);
        EXPECT_EQ(endsOfFrame.size(), 3u);
        EXPECT_EQ(w.engine.routines().runningCount(), 0u);
    }
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    struct Case {
        const char* name;
        bool parentGoesInactive;  // else the routine's own object
        bool byItsOwnRoutine;
    };
    const Case cases[] = {
        {"own object, from outside", false, false},
        {"parent, from outside", true, false},
        {"own object, by its own routine", false, true},
        {"parent, by its own routine", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ticks = 0, waitsDone = 0;
        bool freed = false;
        World w;
        GameObject* parent = w.engine.addRoot(GameObject::create("Parent"));
        Host* owner = w.addHost("Owner", parent);
        // Switching off the parent must reach the owner's routines as well, although the owner's
        // own setting is not touched.
        GameObject* switched = c.parentGoesInactive ? parent : &owner->gameObject();
        std::function<void(int)> afterTick;
        if (c.byItsOwnRoutine)
            afterTick = [&](int t) {
                // Runs inside the routine that is being stopped, so its frame cannot be freed
                // until it suspends. Only the outside cases check for freeing at once.
                if (t == 3) switched->setActive(false);
            };
        auto waiter = [](int* done) -> Routine {
            // Six frames at 60 fps, of which two pass before the object goes inactive.
            co_await Wait(0.1f);
            ++*done;
        };
        owner->startRoutine(target(&ticks, &freed, afterTick));
        owner->startRoutine(waiter(&waitsDone));
        w.run(2);
        if (!c.byItsOwnRoutine) {
            switched->setActive(false);
            EXPECT_TRUE(freed) << "freed at once outside the routine step";
        }
        w.run(3);
        switched->setActive(true);
        // Long enough for the waiter to finish and the target to tick again if they had only been
        // paused.
        w.run(20);

        EXPECT_EQ(ticks, 3);
        EXPECT_TRUE(freed);
        EXPECT_EQ(waitsDone, 0);
        EXPECT_EQ(w.engine.routines().runningCount(), 0u);
        // Active again, it can start new ones.
        EXPECT_TRUE(owner->startRoutine(waiter(&waitsDone)));
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    enum class Where { InactiveSelf, InactiveParent, NotInTheScene };
    const std::pair<const char*, Where> cases[] = {
        {"inactive object", Where::InactiveSelf},
        {"under an inactive parent", Where::InactiveParent},
        {"object not in the scene", Where::NotInTheScene},
    };
    for (const auto& [name, where] : cases) {
        SCOPED_TRACE(name);
        // The log belongs to the fixture and lives through all cases, so each one starts with an
        // empty list to count its own warning.
        log_->clear();
        World w;
        // Has the same name as the host below, so one expected warning text fits all three cases.
        // It is never given to the engine.
        auto detached = GameObject::create("Loose");
        Host* owner = nullptr;
        if (where == Where::NotInTheScene) {
            owner = detached->addComponent<Host>();
        } else {
            GameObject* parent = w.engine.addRoot(GameObject::create("Parent"));
            owner = w.addHost("Loose", parent);
            (where == Where::InactiveSelf ? &owner->gameObject() : parent)->setActive(false);
        }
        bool ran = false;
        auto body = [](bool* ran) -> Routine {
            *ran = true;
            co_return;
        };
        RoutineHandle h = owner->startRoutine(body(&ran));
        w.run(2);
        EXPECT_FALSE(h);
        // Calling the coroutine function only creates it. The body would begin in startRoutine,
        // which has to refuse before running any of it.
        EXPECT_FALSE(ran);
        EXPECT_EQ(log_->count(LogLevel::Warning, "'Loose' is inactive"), 1u);
        EXPECT_EQ(w.engine.routines().runningCount(), 0u);
    }
}

// ---- failures ----------------------------------------------------------------

Routine thrower(bool waitFirst) {
    // The co_await makes this a coroutine even when waitFirst is false, so the exception is raised
    // when the routine runs, not when it is created.
    if (waitFirst) co_await NextFrame();
    throw std::runtime_error("boom");
}

// Takes the child by value so that this frame owns it. The flag is set only if the child ends
// normally; an exception passes through the await and skips it.
Routine relay(Routine inner, bool* reachedAfter) {
    co_await inner;
    *reachedAfter = true;
}

// Works like relay, but with a guard, so the test can see that the root was freed after the
// failure.
Routine guarded(Routine inner, bool* freed, bool* reachedAfter) {
    FrameGuard guard{freed};
    co_await inner;
    *reachedAfter = true;
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    struct Case {
        const char* name;
        int depth;  // routines between the root and the thrower
        bool waitFirst;
        bool inCondition;  // thrown by a WaitUntil condition instead
    };
    const Case cases[] = {
        {"root, before its first wait", 0, false, false},
        {"root, after a wait", 0, true, false},
        {"child, before its first wait", 1, false, false},
        {"grandchild, after a wait", 2, true, false},
        {"WaitUntil condition", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->clear();
        int bystander = 0;
        bool bystanderFreed = false, rootFreed = false, rootAfter = false, relayAfter = false;
        World w;
        w.host->startRoutine(ticker(&bystander, &bystanderFreed));

        Routine failing;
        if (c.inCondition) {
            auto cond = [](bool* freed) -> Routine {
                FrameGuard guard{freed};
                co_await NextFrame();
                // False at once, so the throw comes from the frame's routine step.
                co_await WaitUntil([calls = 0]() mutable -> bool {
                    // The count lives in the closure. The first call comes from the await in frame
                    // 1 and the second from frame 2's routine step.
                    if (calls++ == 0) return false;
                    throw std::runtime_error("boom");
                });
            };
            failing = cond(&rootFreed);
        } else {
            Routine chain = thrower(c.waitFirst);
            // Each round wraps the chain once more: depth 2 gives guarded, relay, relay, thrower
            // from the outside in.
            for (int i = 0; i < c.depth; ++i) chain = relay(std::move(chain), &relayAfter);
            failing = guarded(std::move(chain), &rootFreed, &rootAfter);
        }
        // Without a first wait the exception is raised inside this call; it must be logged there
        // and not reach the test.
        RoutineHandle h = w.host->startRoutine(std::move(failing));
        w.run(5);

        // Exactly one entry, however many routines the exception passed through on its way up.
        EXPECT_EQ(log_->entries(), (std::vector<MemoryLogSink::Entry>{
                                       {LogLevel::Error, "Exception :boom"}}));
        EXPECT_FALSE(w.engine.routines().isRunning(h));
        EXPECT_TRUE(rootFreed);
        EXPECT_FALSE(rootAfter);
        EXPECT_FALSE(relayAfter);
        EXPECT_EQ(bystander, 6);
    }
}

// A WaitUntil condition is game code too; when it starts or stops routines the
// frame's routine step must carry on with the list it is walking, even though
// another routine finished earlier in the same step.
TEST_F(RoutineTest, AConditionMayStartAndStopRoutines) {
    struct Case {
        const char* name;
        bool stops;
        bool starts;
    };
    const Case cases[] = {
        {"stops one", true, false},
        {"starts one", false, true},
        {"stops one and starts one", true, true},
    };
    // Ends in frame 2's routine step. It is started first, so it has already finished when the
    // gate's condition runs in that step.
    auto finishInFrame2 = []() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
    };
    auto gate = [](std::function<bool()> cond) -> Routine {
        co_await NextFrame();
        co_await WaitUntil(std::move(cond));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int victimTicks = 0, keptTicks = 0, startedTicks = 0, checks = 0;
        bool victimFreed = false, keptFreed = false, startedFreed = false;
        RoutineHandle victim;
        World w;
        // False when first asked inside the routine (frame 1), so the next
        // check is in frame 2's routine step.
        auto cond = [&] {
            // The condition is copied on its way into the gate, but its captures are references,
            // so checks counts for the test as well.
            if (++checks == 1) return false;
            if (c.stops) w.host->stopRoutine(victim);
            if (c.starts) w.host->startRoutine(ticker(&startedTicks, &startedFreed));
            return true;
        };
        w.host->startRoutine(finishInFrame2());
        w.host->startRoutine(gate(cond));
        // Placed behind the gate, so when it is stopped in frame 2 it has ticked only at the start
        // and in frame 1.
        victim = w.host->startRoutine(ticker(&victimTicks, &victimFreed));
        // Last of the initial routines: it would miss its turn if removing or adding entries
        // shifted the list under the running step.
        w.host->startRoutine(ticker(&keptTicks, &keptFreed));
        w.run(4);
        EXPECT_EQ(checks, 2);
        EXPECT_EQ(victimTicks, c.stops ? 2 : 5);  // stopped in frame 2 before its step
        EXPECT_EQ(victimFreed, c.stops);
        EXPECT_EQ(keptTicks, 5) << "missed a frame";
        EXPECT_EQ(startedTicks, c.starts ? 3 : 0);  // at once in frame 2, then frames 3, 4
        EXPECT_FALSE(keptFreed || startedFreed);
    }
}

}  // namespace
}  // namespace vantor
