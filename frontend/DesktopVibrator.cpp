/*
 * Turns a vibration request into a controller rumble or, failing that, a window flash. vibrate
 * opens the controller and notes when the rumble ends; settle, called each frame, compares that
 * time with the clock and closes everything once it has passed.
 */
#include "frontend/DesktopVibrator.h"

#include "engine/Log.h"

#include <string>

namespace vantor {

namespace {
// Three quarters of SDL's range for a rumble motor: 49152 of 65535.
constexpr Uint16 kStrength = 0xc000;
}

DesktopVibrator::~DesktopVibrator() { closeController(); }

void DesktopVibrator::closeController() {
    // The controller has to be closed before its subsystem quits. With nothing open both steps are
    // skipped, so repeated calls do no harm.
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystemStarted_ = false;
}

void DesktopVibrator::vibrate(int ms) {
    if (ms <= 0) return;
    if (!subsystemStarted_) subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controller_ && subsystemStarted_) {
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
    if (controller_ && SDL_GameControllerRumble(controller_, kStrength, kStrength, static_cast<Uint32>(ms)) == 0) {
        // A further call during a rumble replaces the end time rather than adding to it.
        rumbleEnds_ = SDL_GetTicks64() + static_cast<Uint64>(ms);
        return;
    }
    // Reached without a controller or when it refuses to rumble; the next call then searches
    // afresh.
    closeController();
    if (window_ && SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY) != 0)
        Log::info(std::string("Vibrate: the window can't flash here (") + SDL_GetError() + ")");
}

std::optional<double> DesktopVibrator::settle() {
    if (!controller_) return std::nullopt;
    const Uint64 now = SDL_GetTicks64();
    if (now >= rumbleEnds_) {
        closeController();
        return std::nullopt;
    }
    return static_cast<double>(rumbleEnds_ - now) / 1000.0;
}

}  // namespace vantor
