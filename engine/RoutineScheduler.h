#pragma once

#include "engine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class Component;
class Time;

// One started routine: its root coroutine, where it is suspended and what it
// waits for.
struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> resumePoint;
    WaitKind kind = WaitKind::Running;
    double until = 0;
    std::uint64_t readyFrame = 0;
    const std::function<bool()>* predicate = nullptr;  // lives in the awaiting frame
    bool finished = false;
    bool cancelled = false;
    bool running = false;
    const Time* time = nullptr;
};

// Runs the routines of every component. Each frame's routine step resumes the
// routines whose wait is over; the end-of-frame step resumes those waiting for
// the end of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool isRunning(RoutineHandle handle) const;

    void step();        // once a frame, after update
    void endOfFrame();  // once a frame, at its end

    std::size_t runningCount() const;

    // For a front end that sleeps while nothing is due. Whether a routine must
    // be resumed in the coming frame (it waits for a frame, the end of a frame
    // or a condition, which is checked every frame).
    bool hasFrameWaiters() const;
    // Unscaled seconds until the earliest timed wait ends (0 when one is
    // already over); nothing when no timed wait can end, e.g. only scaled
    // waits under a time scale of 0.
    std::optional<double> secondsToNextDeadline() const;

private:
    void resume(RoutineTask& task);
    void sweep();

    const Time& time_;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    int depth_ = 0;  // > 0 while a routine runs; removal waits until it is back to 0
};

}  // namespace vantor
