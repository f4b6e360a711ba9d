/*
 * Drives started routines through their waits. start runs a routine at once up to its first wait;
 * afterwards step and endOfFrame resume it when its condition is met. Stopping or finishing only
 * marks a task, and sweep destroys it once depth_ is back to 0, so a coroutine frame is not
 * destroyed while its own code is running.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <exception>
#include <string>

namespace vantor {

namespace {
// Floating error in summed frame times must not cost a whole extra frame.
constexpr double kTimeSlack = 1e-6;

// A condition that throws ends its routine, as a throw inside the routine does.
bool conditionHolds(RoutineTask& t) {
    if (!t.predicate) return true;
    try {
        return (*t.predicate)();
    } catch (const std::exception& e) {
        Log::error(std::string("Exception :") + e.what());
    } catch (...) {
        Log::error("Exception :unknown error in a routine");
    }
    // Only marked here; the sweep at the end of step removes it.
    t.cancelled = true;
    t.owner = nullptr;
    return false;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_) t->cancelled = true;
    tasks_.clear();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    // Resuming a finished coroutine is undefined behaviour, so it is refused.
    if (routine.done()) {
        Log::warning("A routine that has already run can't be started again");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->time = &time_;
    task->root = std::move(routine);
    // Must be set before the first resume, since the awaiters reach the task through the promise.
    // The task is heap-allocated, so this pointer survives growth of the list.
    task->root.h_.promise().task = task.get();
    task->resumePoint = task->root.h_;
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle handle{ref.id};
    resume(ref);
    // Skipped when a routine or condition made this call; the outermost caller sweeps later.
    if (depth_ == 0) sweep();
    return handle;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& t : tasks_) {
        if (t->id == handle.id) {
            t->cancelled = true;
            // Without an owner, a stopped task no longer matches stopAll while it waits for
            // removal.
            t->owner = nullptr;
        }
    }
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& t : tasks_) {
        if (t->owner == owner) {
            t->cancelled = true;
            t->owner = nullptr;
        }
    }
    if (depth_ == 0) sweep();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    for (const auto& t : tasks_)
        if (t->id == handle.id) return !t->finished && !t->cancelled;
    return false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) {
        return !t->finished && !t->cancelled;
    }));
}

bool RoutineScheduler::hasFrameWaiters() const {
    return std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) {
        if (t->finished || t->cancelled) return false;
        return t->kind == WaitKind::NextFrame || t->kind == WaitKind::EndOfFrame || t->kind == WaitKind::Until;
    });
}

std::optional<double> RoutineScheduler::secondsToNextDeadline() const {
    std::optional<double> soonest;
    for (const auto& t : tasks_) {
        if (t->finished || t->cancelled) continue;
        double left = 0;
        if (t->kind == WaitKind::RealTime) {
            left = t->until - time_.unscaledTime();
        } else if (t->kind == WaitKind::ScaledTime && time_.timeScale() > 0) {
            // Converts game time to real time: 1 second left at time scale 0.5 takes 2 real
            // seconds.
            left = (t->until - time_.time()) / time_.timeScale();
        } else {
            continue;
        }
        left = std::max(left, 0.0);
        if (!soonest || left < *soonest) soonest = left;
    }
    return soonest;
}

void RoutineScheduler::resume(RoutineTask& task) {
    // Clears the old wait first, because the routine may record a new one before resume() returns.
    task.kind = WaitKind::Running;
    task.predicate = nullptr;
    task.running = true;
    ++depth_;
    // Returns when the routine suspends again or its root ends. Nested routines run within this
    // same call.
    task.resumePoint.resume();
    --depth_;
    task.running = false;
    if (task.finished) {
        auto& promise = task.root.h_.promise();
        // Reached only by an exception that escaped the root; it is logged so that it does not
        // spread to the other routines.
        if (promise.exception) {
            try {
                std::rethrow_exception(promise.exception);
            } catch (const std::exception& e) {
                Log::error(std::string("Exception :") + e.what());
            } catch (...) {
                Log::error("Exception :unknown error in a routine");
            }
        }
    }
}

void RoutineScheduler::step() {
    // Fixed up front: routines started during the walk have already run their first stretch and
    // wait for a later step. Indexing stays valid when such a start reallocates the list.
    const std::size_t n = tasks_.size();
    const std::uint64_t frame = time_.frameCount();
    // Conditions are game code and may start or stop routines; removal must
    // wait until this walk over the list is done.
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        // The running check keeps a routine from being re-entered if its own code leads back here.
        if (t.finished || t.cancelled || t.running || frame < t.readyFrame) continue;
        bool ready = false;
        switch (t.kind) {
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::ScaledTime: ready = time_.time() + kTimeSlack >= t.until; break;
            case WaitKind::RealTime: ready = time_.unscaledTime() + kTimeSlack >= t.until; break;
            case WaitKind::Until: ready = conditionHolds(t); break;
            case WaitKind::EndOfFrame:
            case WaitKind::Running: break;
        }
        if (ready) resume(t);
    }
    --depth_;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::endOfFrame() {
    const std::size_t n = tasks_.size();
    const std::uint64_t frame = time_.frameCount();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.cancelled || t.running) continue;
        if (t.kind == WaitKind::EndOfFrame && frame >= t.readyFrame) {
            // Mark first so a routine that waits for the end of frame again
            // is not resumed twice in this step.
            t.readyFrame = frame + 1;
            resume(t);
        }
    }
    // Tasks that ended or were stopped during the walk are still in the list until here.
    if (depth_ == 0) sweep();
}

void RoutineScheduler::sweep() {
    // Destroying a frame can run destructors that stop other routines; those
    // only mark, and the loop picks them up.
    ++depth_;
    std::vector<std::unique_ptr<RoutineTask>> dead;
    // Keeps the surviving tasks in start order, which is also the order they are resumed in.
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const auto& t) { return !(t->finished || t->cancelled); });
    std::move(it, tasks_.end(), std::back_inserter(dead));
    tasks_.erase(it, tasks_.end());
    // The dead tasks have already left tasks_, so destructors that call back in see a consistent
    // list. Tasks they stop stay marked, and are skipped, until a later sweep.
    dead.clear();
    --depth_;
}

}  // namespace vantor
