#pragma once

#include <SDL.h>

#include <vector>

namespace vantor {

// The window loop's wait between frames when something besides the window
// can have input (a network session's socket): it ends as soon as the
// window has an event (left queued for SDL_PollEvent), one of the
// descriptors becomes readable, or `seconds` have passed. On X it sleeps on
// the display connection and the descriptors together; elsewhere SDL is
// asked again every kSdlCheck. Without a window only the descriptors end it
// early (a busy frame's pacing, which input must not hurry).
class EventWait {
public:
    static constexpr double kSdlCheck = 0.002;

    static void untilInput(SDL_Window* window, double seconds, const std::vector<int>& descriptors);

    EventWait() = delete;
};

}  // namespace vantor
