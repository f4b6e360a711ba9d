#pragma once

#include "modes/ScriptedClick.h"
#include "modes/window/ScriptedKey.h"

#include "frontend/PngFile.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

class Engine;
class InputRouter;
class SceneRenderer;
class Window;

// Runs the loaded scene for a span of game time with a fixed 1/60 s frame
// and no real waiting, so the same options give the same picture, then draws
// the last frame, writes it as a PNG of the canvas (1280 x 720) and prints a
// SceneReport. Scripted clicks are pushed as real SDL mouse events, so they
// take the same path as a person's; each prints what it reached:
//
//   click 448,648 at 12.00 s: PlayerTwoHand1
//
// and scripted key presses (real SDL key events) what has the focus after:
//
//   key Tab at 2.00 s: PlayButton
//
// The game's record events are printed as they happen:
//
//   record at 14.02 s {"card":[3,12],"cardNumber":1,"event":"play","player":2}
class ScreenshotRun {
public:
    struct Options {
        std::filesystem::path file;
        double seconds = 3;
        std::vector<ScriptedClick> clicks;
        std::vector<ScriptedClick> moves;  // the mouse moved there, no press
        // The wheel turned there by so many notches towards the person
        // (further down a list; negative: up).
        std::vector<std::pair<ScriptedClick, float>> wheels;
        std::vector<ScriptedKey> keys;
        std::vector<std::pair<std::string, double>> typed;  // text typed, and when
        // Also the window's own picture, at its pixel size, letterbox and all.
        std::optional<std::filesystem::path> windowFile;
    };
    static constexpr float kFrameTime = 1.0f / 60.0f;

    ScreenshotRun(Engine& engine, Window& window, SceneRenderer& renderer, InputRouter& input)
        : engine_(engine), window_(window), renderer_(renderer), input_(input) {}

    // The process's exit code: 0 when the picture was written.
    int run(const Options& options);

private:
    void click(const ScriptedClick& c);
    void reportKey(const ScriptedKey& k);
    static bool readBack(SDL_Renderer* r, int width, int height, RgbaImage& image);

    Engine& engine_;
    Window& window_;
    SceneRenderer& renderer_;
    InputRouter& input_;
};

}  // namespace vantor
