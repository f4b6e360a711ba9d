/*
 * Connects coroutine suspension to the scheduler's task record. Each wait type stores in the task
 * where to resume and under what condition, and nested routines share their root's task.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace vantor {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A nested routine hands control straight back to its awaiting parent; only the root, which
    // has no continuation, marks the task finished.
    if (p.continuation) return p.continuation;
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    h_.promise().task = parent.promise().task;
    h_.promise().continuation = parent;
    return h_;
}

void Routine::await_resume() {
    // Rethrows a nested routine's exception inside the parent, which may catch it.
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
}

namespace {

RoutineTask& suspendTask(Routine::Handle h, WaitKind kind) {
    RoutineTask& t = *h.promise().task;
    t.resumePoint = h;
    t.kind = kind;
    // Even a zero-second wait started in frame 7 is not ready before frame 8.
    t.readyFrame = t.time->frameCount() + 1;
    return t;
}

}  // namespace

void Wait::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& t = suspendTask(h, WaitKind::ScaledTime);
    t.until = t.time->time() + seconds;
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& t = suspendTask(h, WaitKind::RealTime);
    t.until = t.time->unscaledTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    suspendTask(h, WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& t = suspendTask(h, WaitKind::EndOfFrame);
    // Ready at the end of this frame; a routine already in the end-of-frame
    // step is visited once per step, so it waits for the next frame's end.
    t.readyFrame = t.time->frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineTask& t = suspendTask(h, WaitKind::Until);
    // Points into the awaiter, which lives in the suspended coroutine frame, so it must be dropped
    // once the routine resumes.
    t.predicate = &predicate;
}

}  // namespace vantor
