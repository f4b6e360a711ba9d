#pragma once

#include "engine/Input.h"

#include <SDL.h>

#include <optional>

namespace vantor {

class Engine;

// Turns SDL events into the engine's input: the mouse and one finger go
// through EventSystem (press, drag, release: a click is a press and a release
// on the same control), the wheel scrolls the scroll view under the pointer,
// keys and typed text reach Input. Coordinates arrive in canvas units: SDL's
// logical size maps the window, letterbox included, onto the canvas for mouse
// and finger events alike.
class InputRouter {
public:
    // What the window itself must do about the events handled.
    struct Outcome {
        bool quit = false;
        bool toggleFullscreen = false;
        bool redraw = false;        // the window's pixels were lost or resized
        bool texturesLost = false;  // the render device was reset
    };

    static constexpr float kWheelStep = 60;  // canvas pixels per notch
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;

    explicit InputRouter(Engine& engine);

    void handle(const SDL_Event& event, Outcome& outcome);
    // The game's key for a key on the keyboard, if it has one. Ctrl+V
    // pastes the clipboard as typed text instead.
    static std::optional<Key> keyOf(SDL_Scancode code);
    // After each frame: typed text is collected only while an input field
    // has the focus (so keys stay keys the rest of the time).
    void syncTextInput();

private:
    void pointerDown(float x, float y);
    void pointerMove(float x, float y, bool held);
    void pointerUp(float x, float y);
    void wheel(float dx, float dy);

    Engine& engine_;
    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> finger_;  // the one finger that acts as the pointer
    bool textInput_ = false;
};

}  // namespace vantor
