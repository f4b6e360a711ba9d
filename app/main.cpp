// vantor: the game's command line. Headless for now: it can simulate whole
// games against the computer through the real scenes.

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "shell/Simulator.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUsage =
    "Usage: vantor [OPTIONS]\n"
    "\n"
    "Vantor, a trick-taking card game for two with a trump suit and a 30-card deck.\n"
    "\n"
    "Options:\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "  --data-dir DIR         keep settings and files in DIR instead of the\n"
    "                         default data folder ($XDG_DATA_HOME/vantor or\n"
    "                         ~/.local/share/vantor)\n"
    "  --simulate N           play N whole games against the computer headless,\n"
    "                         the person's side choosing random legal cards\n"
    "  --seed S               random seed of the simulation (default 1)\n"
    "  --record DIR           write each simulated game as JSON lines into DIR\n";

template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int fail(const std::string& message) {
    std::cerr << "vantor: " << message << "\n" << "Try 'vantor --help'.\n";
    return 2;
}

std::filesystem::path freshTempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("vantor-sim-" + std::to_string(rd()) + std::to_string(attempt));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> simulate;
    std::uint32_t seed = 1;
    std::filesystem::path recordDir;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "vantor " << VANTOR_VERSION << "\n";
            return 0;
        } else if (arg == "--data-dir") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            dataDir = std::filesystem::path(std::string(*v));
        } else if (arg == "--simulate") {
            auto v = value(arg);
            int n = 0;
            if (!v || !parseNumber(*v, n) || n < 1) return fail("--simulate needs a number of games (1 or more)");
            simulate = n;
        } else if (arg == "--seed") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, seed)) return fail("--seed needs a number from 0 to 4294967295");
        } else if (arg == "--record") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--record needs a folder");
            recordDir = std::filesystem::path(std::string(*v));
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }

    if (!simulate) {
        std::cerr << "vantor: this build has no window yet; try 'vantor --simulate 10'.\n";
        return 2;
    }

    vantor::Simulator::Options options;
    options.games = *simulate;
    options.seed = seed;
    options.recordDir = recordDir;
    options.dataDir = dataDir ? vantor::DataFolder::resolve(dataDir) : freshTempFolder();
    if (options.dataDir.empty()) {
        std::cerr << "vantor: can't create a temporary data folder\n";
        return 1;
    }

    vantor::Simulator::Report report = vantor::Simulator::run(options);
    std::cout << report.summary() << "\n";
    if (!dataDir) {
        std::error_code ec;
        std::filesystem::remove_all(options.dataDir, ec);
    }
    return report.ok() ? 0 : 1;
}
