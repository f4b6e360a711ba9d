#pragma once

#include <optional>

namespace vantor {

// When the window's loop may sleep, and for how long. A frame that drew
// something new, a routine waiting for the next frame (a card in flight) or a
// scene about to load keeps the loop running at the display's rate; otherwise
// nothing can change before the next event or the end of the earliest timed
// wait, so the loop blocks until then and a still screen costs nothing.
class IdlePolicy {
public:
    // Longer frames (a stall, a dragged window) are passed on as this much, so
    // the game never jumps ahead.
    static constexpr double kMaxFrameTime = 0.1;
    // The longest sleep while a network session runs: messages wake nothing,
    // so the loop comes back this often to receive them.
    static constexpr double kNetworkPoll = 0.01;

    struct State {
        bool drew = false;          // the frame just run showed something new
        bool frameWaiters = false;  // a routine waits for a frame or a condition
        bool loadPending = false;   // a scene load is requested
        std::optional<double> nextDeadline;  // seconds until a timed wait ends
        bool networkActive = false;  // a network session runs: poll it often
    };

    // Nothing: run the next frame at the display's rate. Otherwise the
    // longest the loop may wait for an event, in seconds (infinite: until one
    // comes).
    static std::optional<double> sleepAllowance(const State& state);

    // The frame time to pass for a frame starting `elapsed` seconds after the
    // previous one, after the loop was allowed to sleep `allowance` seconds
    // (0 when it ran on). A sleep until a deadline passes all of its time, so
    // the waiting routine does become due; anything else is capped.
    static float frameTime(double elapsed, double allowance);

    IdlePolicy() = delete;
};

}  // namespace vantor
