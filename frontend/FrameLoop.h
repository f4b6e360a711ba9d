#pragma once

#include "frontend/DamageRegion.h"
#include "frontend/DrawList.h"
#include "frontend/InputRouter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct SDL_Surface;

namespace vantor {

class DesktopVibrator;
class Engine;
class SceneRenderer;
class Window;

// The window's loop: events, one engine frame with the real frame time,
// then a redraw only if what the scene shows has changed. Busy frames run at
// the display's rate (vsync, or paced here for the software renderer); when
// nothing moves and no routine waits for a frame the loop blocks on the next
// event or the earliest timed wait, so a still screen uses no CPU.
class FrameLoop {
public:
    struct Options {
        std::optional<double> quitAfter;   // real seconds, for benchmarks
        bool stopAtFirstPresent = false;   // for the start-up benchmark
        std::function<void()> onFirstPresent;
        // runFirstFrame has run the engine's first frame already: the loop
        // starts with drawing it.
        bool firstFrameRun = false;
        // The first frame already drawn into a canvas-sized picture (on
        // another thread, see drawPicture): shown as it is, instead of drawn.
        SDL_Surface* firstPicture = nullptr;
        std::uint64_t firstPictureSignature = 0;  // of the list it shows
        // Every frame drawn whole, never only what changed: for a window
        // that keeps nothing of the frame shown before (a page's WebGL
        // canvas is cleared once the browser has shown it).
        bool wholeFrames = false;
    };
    struct Stats {
        std::uint64_t frames = 0;    // engine frames
        std::uint64_t presents = 0;  // frames drawn and shown
        std::uint64_t sleeps = 0;    // times the loop blocked with nothing to do
        double seconds = 0;          // wall time in the loop
        double busySeconds = 0;      // of it, in frames run one after another (cards flying)
    };

    FrameLoop(Engine& engine, Window& window, SceneRenderer& renderer, InputRouter& input,
              DesktopVibrator* vibrator);

    Stats run(const Options& options);

    // One pass of the loop without any waiting, for a caller that drives
    // the frames itself (a browser's animation frames): the events queued,
    // one engine frame, and a redraw if needed. `slept` is the allowance the
    // caller waited on before it (0 when it did not wait). False when the
    // loop would end here (a quit asked for, the time of quitAfter reached).
    bool frame(const Options& options, Stats& stats, InputRouter::Outcome& outcome, double slept);
    // After frame(): nothing, run the next frame at the display's rate;
    // otherwise the longest the caller may wait for an event before it.
    std::optional<double> allowance() const { return allowance_; }

    // The engine's first frame, run before the loop (on another thread while
    // the window opens), and what it shows.
    static DrawList runFirstFrame(Engine& engine);

private:
    Engine& engine_;
    Window& window_;
    SceneRenderer& renderer_;
    InputRouter& input_;
    DesktopVibrator* vibrator_;
    DrawList list_;
    DamageRegion damage_;

    // Between frames.
    std::chrono::steady_clock::time_point began_;
    std::chrono::steady_clock::time_point lastFrame_;
    std::chrono::steady_clock::time_point frameStart_;
    std::optional<double> allowance_;  // set: the loop may sleep this long
    bool started_ = false;
    bool redraw_ = true;
    bool sharpen_ = false;     // the frame shown is coarser than the window's
    bool partShown_ = false;   // the last frame shown was drawn in part
    bool ranOn_ = false;       // the frame before did not let the loop sleep
    std::uint64_t shownSignature_ = 0;
};

}  // namespace vantor
