#pragma once

#include "modes/ScriptedClick.h"
#include "modes/window/ScriptedKey.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

// The game in a window: starts SDL, the fonts, the generated artwork and
// sounds, the desktop's vibrator and clipboard, then the engine with the
// settings database of the data folder, and runs the frame loop on the home
// scene (or a screenshot run). Returns the process's exit code; every failure
// to start is a message on standard error, never a crash.
class FrontendApp {
public:
    struct Options {
        std::filesystem::path dataDir;  // resolved and created
        std::string scene;              // empty: the home scene
        std::optional<std::uint32_t> seed;
        bool fullscreen = false;
        bool gpu = false;
        bool autoplay = false;  // the person's side plays itself (AutoPlayer)
        bool autoplayKeys = false;  // ... with key presses instead of clicks
        int autoplayGames = 1;      // ... games played at the two-device table

        // --screenshot: a fixed-step run that writes the last frame.
        std::optional<std::filesystem::path> screenshot;
        double seconds = 3;
        std::vector<ScriptedClick> clicks;
        std::vector<ScriptedClick> moves;
        std::vector<std::pair<ScriptedClick, float>> wheels;  // where, and notches further down
        std::vector<ScriptedKey> keys;
        std::vector<std::pair<std::string, double>> typed;
        std::optional<std::filesystem::path> windowScreenshot;  // the window's picture as shown

        int windowWidth = 0;  // --size; 0: the canvas's
        int windowHeight = 0;

        // Measurements (bench/frontend_bench.sh).
        std::optional<double> quitAfter;  // real seconds
        bool stats = false;               // print frames, CPU and memory at the end
        bool benchmarkStartup = false;    // print when the first frame is shown, then quit
    };

    static int run(const Options& options);

    FrontendApp() = delete;
};

}  // namespace vantor
