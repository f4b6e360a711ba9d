#pragma once

#include "engine/Input.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// A key press a screenshot run (or the auto player) makes by itself, as a
// real SDL key event. "NAME@S" presses NAME once S seconds of game time have
// passed; NAME is one of the keys the game uses (Escape, Return, Space, Tab,
// Left, Right, Up, Down, Home, End, Backspace, Delete, 0 to 9, A, F11, and V
// for pasting with Ctrl), after "Shift+" or "Ctrl+" when held with them.
struct ScriptedKey {
    std::string name;  // as given, for the run's report
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
    Uint16 mod = KMOD_NONE;
    double at = 0;

    // Nothing for text that is not "NAME@S" with a known NAME and S >= 0.
    static std::optional<ScriptedKey> parse(std::string_view text);
    // The keyboard key that gives the game's key.
    static SDL_Scancode scancodeOf(Key key);
    // Queues the press and release for the window as SDL events.
    static void push(SDL_Window* window, SDL_Scancode code, Uint16 mod);
    // Queues typed text (cut into SDL's text events of up to 31 bytes,
    // whole characters each).
    static void pushText(SDL_Window* window, const std::string& text);
};

}  // namespace vantor
