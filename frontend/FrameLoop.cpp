#include "frontend/FrameLoop.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/StartTrace.h"
#include "frontend/DesktopVibrator.h"
#include "frontend/EventWait.h"
#include "frontend/IdlePolicy.h"
#include "frontend/InputRouter.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace vantor {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// SDL_WaitEventTimeout's timeout: -1 waits for ever.
int timeoutMs(double seconds) {
    // Infinity, the allowance when no deadline is set, becomes the endless wait.
    if (!std::isfinite(seconds)) return -1;
    // Rounded up so the loop doesn't wake just before a deadline: 0.0004 s gives 1 ms, not 0. The
    // cap of one day, 86,400,000 ms, keeps the cast within int.
    return static_cast<int>(std::min(std::ceil(std::max(seconds, 0.0) * 1000.0), 24.0 * 3600 * 1000));
}

// Less than this left of a frame's interval is not waited for: with a
// present that waits for the display, what is left is that wait's jitter.
constexpr double kShortestWait = 0.0005;

std::optional<double> earliest(std::optional<double> a, std::optional<double> b) {
    // An empty value means no limit from that side.
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

}  // namespace

FrameLoop::FrameLoop(Engine& engine, Window& window, SceneRenderer& renderer, InputRouter& input,
                     DesktopVibrator* vibrator)
    : engine_(engine), window_(window), renderer_(renderer), input_(input), vibrator_(vibrator) {}

DrawList FrameLoop::runFirstFrame(Engine& engine) {
    // The frame the loop would run first: no time has passed yet.
    engine.frame(IdlePolicy::frameTime(0, 0));
    DrawList list;
    list.build(engine);
    return list;
}

FrameLoop::Stats FrameLoop::run(const Options& options) {
    Stats stats;
    const double interval = window_.frameInterval();
    for (;;) {
        InputRouter::Outcome outcome;
        SDL_Event event;
        double slept = 0;
        if (allowance_) {
            std::optional<double> wait = *allowance_;
            if (vibrator_) wait = earliest(wait, vibrator_->settle());
            if (options.quitAfter) wait = earliest(wait, std::max(0.0, *options.quitAfter - secondsSince(began_)));
            ++stats.sleeps;
            // A message wakes the loop as an event would.
            const std::vector<int> descriptors = engine_.frameHookDescriptors();
            if (!descriptors.empty())
                EventWait::untilInput(window_.sdlWindow(), *wait, descriptors);
            else if (SDL_WaitEventTimeout(&event, timeoutMs(*wait)) == 1)
                input_.handle(event, outcome);
            slept = *allowance_;
        }
        if (!frame(options, stats, outcome, slept)) break;

        // Busy frames keep to the display's rate. A present that waited for
        // the display has spent the interval already; one that did not (SDL's
        // software renderer says vsync and returns at once) leaves the rest
        // of it to this wait. Input that comes meanwhile is read as the next
        // frame starts, one interval after this one: no frame later.
        // A message from the other machine starts the next frame at once.
        if (!allowance_) {
            const double left = interval - secondsSince(frameStart_);
            if (left > kShortestWait) {
                const std::vector<int> descriptors = engine_.frameHookDescriptors();
                if (!descriptors.empty())
                    EventWait::untilInput(nullptr, left, descriptors);
                else
                    std::this_thread::sleep_for(std::chrono::duration<double>(left));
            }
        }
    }
    stats.seconds = secondsSince(began_);
    return stats;
}

bool FrameLoop::frame(const Options& options, Stats& stats, InputRouter::Outcome& outcome, double slept) {
    if (!started_) {
        started_ = true;
        began_ = Clock::now();
        lastFrame_ = began_;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_.handle(event, outcome);
    if (outcome.quit) return false;
    if (outcome.toggleFullscreen) window_.toggleFullscreen();
    if (outcome.texturesLost) {
        renderer_.forgetTextures();
        window_.canvasLost();
    }
    // The window's picture may be gone (shown again, resized): all of it is drawn.
    if (outcome.redraw) damage_.forget();
    redraw_ = redraw_ || outcome.redraw;

    frameStart_ = Clock::now();
    const double elapsed = std::chrono::duration<double>(frameStart_ - lastFrame_).count();
    lastFrame_ = frameStart_;
    if (ranOn_) stats.busySeconds += elapsed;
    if (stats.frames > 0 || !options.firstFrameRun) engine_.frame(IdlePolicy::frameTime(elapsed, slept));
    const bool first = stats.presents == 0;
    if (first) StartTrace::mark("engine frame run");
    ++stats.frames;
    if (engine_.quitRequested()) return false;
    input_.syncTextInput();
    if (vibrator_) vibrator_->settle();
    // Objects may have moved under a still pointer.
    EventSystem::refreshHover(engine_);

    list_.build(engine_);
    if (first) StartTrace::mark("draw list built");
    // Once things stand still after frames drawn in part, one whole
    // frame: a scaled part's edges are filtered without their
    // neighbours, a few levels off, and should not stay on screen.
    const bool settle = partShown_ && list_.signature() == shownSignature_;
    if (settle) damage_.forget();
    const bool drew = redraw_ || settle || list_.signature() != shownSignature_;
    if (drew) {
        if (first && options.firstPicture) {
            // What the first frame showed; if the list has changed
            // since (the pointer over a button), the next frame redraws.
            window_.showPicture(options.firstPicture);
            shownSignature_ = options.firstPictureSignature;
            damage_.forget();
            partShown_ = false;
            // Drawn at the canvas's size, it is coarser than the frames
            // of a larger window: the next frame is drawn whole.
            sharpen_ = window_.finerThanCanvas();
        } else {
            // While cards fly over a still table only what they cross is
            // drawn and scaled into the window.
            const std::optional<SDL_Rect> changed = damage_.advance(list_);
            window_.beginFrame();
            const std::optional<SDL_Rect> area =
                changed && !options.wholeFrames ? window_.partialArea(*changed) : std::nullopt;
            renderer_.draw(list_, area ? &*area : nullptr);
            window_.finishFrame(area ? &*area : nullptr);
            partShown_ = area.has_value();
            shownSignature_ = list_.signature();
        }
        if (first) StartTrace::mark("frame drawn");
        window_.present();
        redraw_ = sharpen_;
        sharpen_ = false;
        if (++stats.presents == 1) {
            if (options.onFirstPresent) options.onFirstPresent();
            if (options.stopAtFirstPresent) return false;
        }
    }
    if (options.quitAfter && secondsSince(began_) >= *options.quitAfter) return false;

    IdlePolicy::State state;
    state.drew = drew;
    state.frameWaiters = engine_.routines().hasFrameWaiters();
    state.loadPending = engine_.sceneLoadPending();
    state.networkActive = engine_.frameHooksKeepAwake();
    state.nextDeadline = engine_.routines().secondsToNextDeadline();
    allowance_ = IdlePolicy::sleepAllowance(state);
    ranOn_ = !allowance_;
    return true;
}

}  // namespace vantor
