#pragma once

// The command line read into what the run modes need. The options themselves
// (names, values, help) are OptionTable's; CLI11 splits the words, and each
// value is checked here with a message that names the option.

#include "services/GamePreferences.h"
#include "modes/Arena.h"
#include "modes/LanRun.h"

#ifdef VANTOR_HAS_FRONTEND
#include "modes/window/FrontendApp.h"
#endif

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantor {

class CommandLine {
public:
    // Reads argv. Returns the exit code when the program is done already:
    // 0 after --help or --version, 2 after a bad option or value (one line on
    // standard error saying what is wrong).
    std::optional<int> parse(int argc, const char* const* argv);

    // Prints "vantor: MESSAGE" with a pointer to --help; returns 2.
    static int fail(const std::string& message);

    std::optional<std::filesystem::path> dataDir;
    std::optional<int> simulate;
    std::optional<std::uint32_t> seed;
    std::filesystem::path recordDir;
    std::string person = "random";
    std::string computerLevel;
    std::optional<std::pair<Arena::Contestant, Arena::Contestant>> arena;
    int deals = 100;
    int samples = 0;
    int thinkMs;
    int jobs = 1;
    std::optional<AnimationSpeed> speed;
    std::optional<LanRun::Options> lan;
    LanRun::Options lanOptions;
    bool lanOptionGiven = false;
    bool gamesGiven = false;  // with --lan, or with --autoplay at the two-device table
#ifdef VANTOR_HAS_FRONTEND
    FrontendApp::Options window;
    bool windowOptionGiven = false;
#endif

    CommandLine();

private:
    // One option as given, in command-line order; an error message when its
    // value is not one it takes.
    std::optional<std::string> take(std::string_view name, std::string_view value);
};

}  // namespace vantor
