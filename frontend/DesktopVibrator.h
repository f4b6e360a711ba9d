#pragma once

#include "platform/Vibrator.h"

#include <SDL.h>

#include <optional>

namespace vantor {

// The phone's vibrator on a desktop: an attached game controller rumbles for
// the time asked; without one the window flashes (the task bar entry on most
// desktops). The controller subsystem starts only when the game first
// vibrates and is shut again once the rumble is over, because while it runs
// with a controller attached SDL has to poll for events instead of sleeping.
class DesktopVibrator : public Vibrator {
public:
    explicit DesktopVibrator(SDL_Window* window) : window_(window) {}
    ~DesktopVibrator() override;

    void vibrate(int ms) override;

    // Call once a frame: closes the controller when its rumble is over.
    // Returns the seconds until that is due, or nothing when no rumble runs.
    std::optional<double> settle();

private:
    void closeController();

    SDL_Window* window_;
    SDL_GameController* controller_ = nullptr;
    bool subsystemStarted_ = false;
    Uint64 rumbleEnds_ = 0;  // SDL_GetTicks64
};

}  // namespace vantor
