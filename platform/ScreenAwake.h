#pragma once

namespace vantor {

// Whether the screen must stay on (no dimming, no sleep) while the game runs.
// The scene loader asks for it once it is up; the window reads it every frame
// and keeps the screen saver off while it is set (on a phone: the window's
// keep-screen-on flag). A new Engine starts with it off.
class ScreenAwake {
public:
    static bool keepOn();
    static void setKeepOn(bool on);

    ScreenAwake() = delete;
};

}  // namespace vantor
