#pragma once

#include <SDL.h>

#include <optional>

namespace vantor {

// What SDL cannot do for a window on an X display with no window manager:
// SDL asks the manager for full screen and takes the answer for granted, so
// with none running the window keeps its size while SDL draws for the whole
// display. These talk to the X server directly. Off X (Wayland, the
// offscreen driver) or where built without Xlib, there is taken to be a
// manager and nothing is done.
class X11Placement {
public:
    // Whether a window manager runs on the window's display.
    static bool hasWindowManager(SDL_Window* window);
    // Moves and sizes the window (in points) and puts it on top.
    static void place(SDL_Window* window, const SDL_Rect& where);
    // The window's size as the X server has it.
    static std::optional<SDL_Point> size(SDL_Window* window);
};

}  // namespace vantor
