// vantor: the game's command line. With no arguments it opens the window on
// the home scene; --simulate plays whole games headless through the real
// scenes, without touching SDL; --screenshot draws a scene into a PNG.

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/StartTrace.h"
#include "match/ComputerLevel.h"
#include "match/GameRecord.h"
#include "shell/Arena.h"
#include "net/Ipv4Address.h"
#include "net/NetworkManager.h"
#include "shell/LanRun.h"
#include "shell/Simulator.h"

#ifdef VANTOR_HAS_FRONTEND
#include "frontend/FrontendApp.h"
#include "frontend/ScriptedClick.h"
#include "frontend/ScriptedKey.h"
#endif

#include <charconv>
#include <cmath>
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
    "With no options it opens the game's window. Tap (click) a face-up card to\n"
    "play it, or pick it with the digit or arrow keys and press Return. Tab moves\n"
    "the focus over the buttons, Return or Space presses; Escape is the back key\n"
    "(it closes what is on top), F11 switches full screen.\n"
    "\n"
    "Options:\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "  --data-dir DIR         keep settings and files in DIR instead of the\n"
    "                         default data folder ($XDG_DATA_HOME/vantor or\n"
    "                         ~/.local/share/vantor)\n"
    "  --fullscreen           open the window full screen\n"
    "  --windowed             open it in a window (the default)\n"
    "  --size WxH             open the window W x H points large\n"
    "  --gpu                  draw with the GPU renderer and vsync instead of\n"
    "                         SDL's software renderer\n"
    "  --scene NAME           start on scene NAME instead of the home scene\n"
    "  --autoplay             the person's side plays by itself (a demo)\n"
    "  --autoplay-keys        the same, pressing keys instead of clicking\n"
    "  --seed S               random seed (default: a random one for the\n"
    "                         window, 1 for --simulate)\n"
    "\n"
    "  --screenshot FILE      run the scene for --seconds of game time in a\n"
    "                         hidden window (SDL's offscreen driver when there\n"
    "                         is no display), write its last frame to FILE as a\n"
    "                         1280x720 PNG, print what the scene shows, exit\n"
    "  --seconds S            game time of a screenshot run (default 3)\n"
    "  --window-screenshot FILE  in a screenshot run, also write the window's\n"
    "                         picture as shown (its size, letterbox and all);\n"
    "                         the window is then shown on the display\n"
    "  --click X,Y@S          in a screenshot run, click canvas point X,Y once S\n"
    "                         seconds of game time have passed (a real SDL\n"
    "                         mouse press and release); may be repeated\n"
    "  --move X,Y@S           in a screenshot run, move the mouse to X,Y (no\n"
    "                         press) once S seconds have passed\n"
    "  --wheel X,Y,N@S        in a screenshot run, move the mouse to X,Y and turn\n"
    "                         the wheel N notches towards you (further down a\n"
    "                         list; negative N: up) once S seconds have passed;\n"
    "                         may be repeated\n"
    "  --type TEXT@S          in a screenshot run, type TEXT (as the keyboard's\n"
    "                         text events) once S seconds have passed\n"
    "  --key NAME@S           in a screenshot run, press key NAME once S seconds\n"
    "                         of game time have passed (Return, Escape, Space,\n"
    "                         Tab, Shift+Tab, Left, Right, Up, Down, Home, End,\n"
    "                         Backspace, Delete, 0-9, A, Ctrl+A, Ctrl+V, F11);\n"
    "                         may be repeated\n"
    "\n"
    "  --simulate N           play N whole games against the computer headless,\n"
    "                         the person's side choosing random legal cards\n"
    "  --record DIR           write each simulated game as JSON lines into DIR\n"
    "  --person LEVEL         how the simulated person plays: easy, normal, hard\n"
    "                         or random (the default)\n"
    "  --level LEVEL          the computer's level for --simulate: easy, normal\n"
    "                         or hard (default: the stored level, Normal)\n"
    "  --speed SPEED          play the simulated games at animation speed\n"
    "                         normal (the default), fast or instant\n"
    "\n"
    "  --arena A,B            play levels A and B (easy, normal, hard, random)\n"
    "                         against each other headless: each of --deals N\n"
    "                         deals twice with the seats swapped; one line per\n"
    "                         level with its results and decision times\n"
    "  --deals N              deals of an arena run (default 100)\n"
    "  --samples N            Hard's sampled deals per decision, the same cards\n"
    "                         for the same seed (default 0: by time)\n"
    "  --think-ms MS          Hard's thinking time per decision (default 30)\n"
    "  --jobs J               arena deals played at once (default 1)\n"
    "\n"
    "Two machines on a local network (see the README):\n"
    "  --lan host|join        run the two-device lobby without a window and\n"
    "                         press Host or Join; prints 'lan: set-up reached'\n"
    "                         and exits 0 once the match set-up has run here\n"
    "                         and both profiles are known, else exits 1\n"
    "  --games N              with --lan: after the set-up play N whole games,\n"
    "                         each side choosing random legal cards and trump\n"
    "                         choices; prints 'lan: N games, host won W,\n"
    "                         joiner won L, drawn D; coin check ok' (--record\n"
    "                         DIR writes each machine's record of each game);\n"
    "                         a joining side without it plays as many as the\n"
    "                         host;\n"
    "                         with --autoplay in a window: the games this\n"
    "                         side plays at the two-device table (default 1)\n"
    "  --port P               session port (default: the setting, 7777)\n"
    "  --discovery-port P     broadcast discovery port (default 47777)\n"
    "  --broadcast ADDR       where the host announces itself (default\n"
    "                         255.255.255.255 and every interface's own)\n"
    "  --address ADDR         join the host at ADDR instead of by broadcast\n"
    "  --timeout S            give up after S real seconds of set-up, or of\n"
    "                         no progress in the games (default 30)\n"
    "  --linger S             keep the session S real seconds after the set-up\n"
    "                         (default 0.5)\n"
    "  --net-log FILE         append one JSON line per network message to FILE\n"
    "\n"
    "Measuring (see bench/frontend_bench.sh):\n"
    "  --benchmark-startup    print when the first frame is shown, then quit\n"
    "  --quit-after S         quit the window after S real seconds\n"
    "  --stats                print frames, CPU and peak memory at the end\n";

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
    vantor::StartTrace::mark("main");
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> simulate;
    std::optional<std::uint32_t> seed;
    std::filesystem::path recordDir;
    std::string person = "random";
    std::string computerLevel;
    std::optional<std::pair<vantor::Arena::Contestant, vantor::Arena::Contestant>> arena;
    int deals = 100;
    int samples = 0;
    int thinkMs = vantor::ComputerLevel::kDefaultThinkMs;
    int jobs = 1;
    std::optional<vantor::AnimationSpeed> speed;
    std::optional<vantor::LanRun::Options> lan;
    vantor::LanRun::Options lanOptions;
    bool lanOptionGiven = false;
    bool gamesGiven = false;  // with --lan, or with --autoplay at the two-device table
#ifdef VANTOR_HAS_FRONTEND
    vantor::FrontendApp::Options window;
    bool windowOptionGiven = false;
#endif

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
        } else if (arg == "--person") {
            auto v = value(arg);
            const std::string name = v ? std::string(*v) : std::string();
            if (name == "random" || vantor::ComputerLevel::parse(name)) {
                person = name;
            } else {
                std::cerr << "vantor: --person has no level '" << name << "'; the person plays Normal\n";
                person = "normal";
            }
        } else if (arg == "--level") {
            auto v = value(arg);
            const std::string name = v ? std::string(*v) : std::string();
            if (vantor::ComputerLevel::parse(name)) {
                computerLevel = name;
            } else {
                std::cerr << "vantor: --level has no level '" << name << "'; the computer plays Normal\n";
                computerLevel = "Normal";
            }
        } else if (arg == "--arena") {
            auto v = value(arg);
            arena = v ? vantor::Arena::parsePair(*v) : std::nullopt;
            if (!arena) return fail("--arena needs two levels A,B, each easy, normal, hard or random");
        } else if (arg == "--deals") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, deals) || deals < 1) return fail("--deals needs a number of deals (1 or more)");
        } else if (arg == "--samples") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, samples) || samples < 0 || samples > 1000)
                return fail("--samples needs a number of sampled deals from 0 to 1000");
        } else if (arg == "--think-ms") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, thinkMs) || thinkMs < 1 || thinkMs > 5000)
                return fail("--think-ms needs a number of milliseconds from 1 to 5000");
        } else if (arg == "--jobs") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, jobs) || jobs < 1 || jobs > 64) return fail("--jobs needs a number from 1 to 64");
        } else if (arg == "--seed") {
            auto v = value(arg);
            std::uint32_t s = 0;
            if (!v || !parseNumber(*v, s)) return fail("--seed needs a number from 0 to 4294967295");
            seed = s;
        } else if (arg == "--speed") {
            auto v = value(arg);
            speed = v ? vantor::GamePreferences::speedNamed(*v) : std::nullopt;
            if (!speed) return fail("--speed needs normal, fast or instant");
        } else if (arg == "--lan") {
            auto v = value(arg);
            if (!v || (*v != "host" && *v != "join")) return fail("--lan needs 'host' or 'join'");
            lanOptions.host = *v == "host";
            lan = lanOptions;
        } else if (arg == "--games") {
            auto v = value(arg);
            int n = 0;
            if (!v || !parseNumber(*v, n) || n < 1 || n > 100000) return fail("--games needs a number of games from 1 to 100000");
            lanOptions.games = n;
            gamesGiven = true;
        } else if (arg == "--port" || arg == "--discovery-port") {
            auto v = value(arg);
            unsigned p = 0;
            if (!v || !parseNumber(*v, p) || p < 1 || p > 65535)
                return fail(std::string(arg) + " needs a port from 1 to 65535");
            (arg == "--port" ? lanOptions.port : lanOptions.discoveryPort) = static_cast<std::uint16_t>(p);
            lanOptionGiven = true;
        } else if (arg == "--broadcast" || arg == "--address") {
            auto v = value(arg);
            if (!v || !vantor::isIpv4Address(*v)) return fail(std::string(arg) + " needs an IPv4 address like 192.168.1.20");
            (arg == "--broadcast" ? lanOptions.broadcast : lanOptions.address) = std::string(*v);
            lanOptionGiven = true;
        } else if (arg == "--timeout") {
            auto v = value(arg);
            double t = 0;
            if (!v || !parseNumber(*v, t) || !(t > 0) || t > 86400)
                return fail("--timeout needs a number of seconds from 0 to 86400");
            lanOptions.timeout = t;
            lanOptionGiven = true;
        } else if (arg == "--linger") {
            auto v = value(arg);
            double t = 0;
            if (!v || !parseNumber(*v, t) || !(t >= 0) || t > 3600)
                return fail("--linger needs a number of seconds from 0 to 3600");
            lanOptions.linger = t;
            lanOptionGiven = true;
        } else if (arg == "--net-log") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--net-log needs a file name");
            vantor::NetworkManager::netLogFile = std::filesystem::path(std::string(*v));
        } else if (arg == "--record") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--record needs a folder");
            recordDir = std::filesystem::path(std::string(*v));
#ifdef VANTOR_HAS_FRONTEND
        } else if (arg == "--fullscreen" || arg == "--windowed") {
            window.fullscreen = arg == "--fullscreen";
        } else if (arg == "--size") {
            auto v = value(arg);
            int w = 0;
            int h = 0;
            const auto x = v ? v->find('x') : std::string_view::npos;
            if (x == std::string_view::npos || !parseNumber(v->substr(0, x), w) || !parseNumber(v->substr(x + 1), h) ||
                w < 160 || h < 90 || w > 16384 || h > 16384)
                return fail("--size needs WxH: a window size in points, from 160x90 to 16384x16384");
            window.windowWidth = w;
            window.windowHeight = h;
        } else if (arg == "--window-screenshot") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--window-screenshot needs a file name");
            window.windowScreenshot = std::filesystem::path(std::string(*v));
            windowOptionGiven = true;
        } else if (arg == "--gpu") {
            window.gpu = true;
        } else if (arg == "--autoplay") {
            window.autoplay = true;
        } else if (arg == "--autoplay-keys") {
            window.autoplay = true;
            window.autoplayKeys = true;
        } else if (arg == "--key") {
            auto v = value(arg);
            auto key = v ? vantor::ScriptedKey::parse(*v) : std::nullopt;
            if (!key)
                return fail("--key needs NAME@S: a key name (Return, Escape, Space, Tab, Shift+Tab, Left, Right, Up, "
                            "Down, Home, End, Backspace, Delete, 0-9, A, Ctrl+A, Ctrl+V, F11) and seconds of game time");
            window.keys.push_back(*key);
            windowOptionGiven = true;
        } else if (arg == "--scene") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--scene needs a scene name");
            window.scene = std::string(*v);
        } else if (arg == "--screenshot") {
            auto v = value(arg);
            if (!v || v->empty()) return fail("--screenshot needs a file name");
            window.screenshot = std::filesystem::path(std::string(*v));
        } else if (arg == "--seconds") {
            auto v = value(arg);
            if (!v || !parseNumber(*v, window.seconds) || !(window.seconds >= 0) || window.seconds > 3600)
                return fail("--seconds needs a number of seconds from 0 to 3600");
            windowOptionGiven = true;
        } else if (arg == "--click" || arg == "--move") {
            auto v = value(arg);
            auto point = v ? vantor::ScriptedClick::parse(*v) : std::nullopt;
            if (!point)
                return fail(std::string(arg) +
                            " needs X,Y@S: a canvas point (0-1280, 0-720) and seconds of game time");
            (arg == "--click" ? window.clicks : window.moves).push_back(*point);
            windowOptionGiven = true;
        } else if (arg == "--type") {
            auto v = value(arg);
            const auto at = v ? v->rfind('@') : std::string_view::npos;
            double s = 0;
            if (at == std::string_view::npos || !parseNumber(v->substr(at + 1), s) || !(s >= 0) || s > 3600 ||
                at > 1000)
                return fail("--type needs TEXT@S: up to 1000 bytes of text and seconds of game time");
            window.typed.emplace_back(std::string(v->substr(0, at)), s);
            windowOptionGiven = true;
        } else if (arg == "--wheel") {
            // X,Y,N@S: the notches are the last number before the '@'.
            auto v = value(arg);
            const auto at = v ? v->rfind('@') : std::string_view::npos;
            const auto comma = at == std::string_view::npos ? std::string_view::npos : v->rfind(',', at);
            double notches = 0;
            std::optional<vantor::ScriptedClick> where;
            if (comma != std::string_view::npos && parseNumber(v->substr(comma + 1, at - comma - 1), notches) &&
                std::abs(notches) <= 1000)
                where = vantor::ScriptedClick::parse(std::string(v->substr(0, comma)) + std::string(v->substr(at)));
            if (!where)
                return fail("--wheel needs X,Y,N@S: a canvas point (0-1280, 0-720), notches (-1000-1000) and seconds of game time");
            window.wheels.emplace_back(*where, static_cast<float>(notches));
            windowOptionGiven = true;
        } else if (arg == "--quit-after") {
            auto v = value(arg);
            double s = 0;
            if (!v || !parseNumber(*v, s) || !(s > 0)) return fail("--quit-after needs a number of seconds");
            window.quitAfter = s;
        } else if (arg == "--stats") {
            window.stats = true;
        } else if (arg == "--benchmark-startup") {
            window.benchmarkStartup = true;
#endif
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }

    if (arena) {
        vantor::Arena::Options o;
        o.a = arena->first;
        o.b = arena->second;
        o.deals = deals;
        o.seed = seed.value_or(1);
        o.samples = samples;
        o.thinkMs = thinkMs;
        o.jobs = jobs;
        const vantor::Arena::Report r = vantor::Arena::run(o);
        if (r.illegal > 0) std::cout << r.illegal << " choices were not legal and were replaced\n";
        std::cout << r.a.line() << "\n" << r.b.line() << "\n";
        return r.illegal > 0 ? 1 : 0;
    }
    if (lan) {
        const bool host = lan->host;
        lanOptions.host = host;
        if (host && lanOptions.address) return fail("--address goes with --lan join");
        lanOptions.seed = seed;
        lanOptions.dataDir = vantor::DataFolder::resolve(dataDir);
        if (!recordDir.empty()) {
            if (auto problem = vantor::GameRecord::folderProblem(recordDir)) {
                std::cerr << "vantor: --record: can't write game records into " << recordDir.string() << ": "
                          << *problem << "\n";
                return 2;
            }
            lanOptions.recordDir = recordDir;
        }
        return vantor::LanRun::run(lanOptions);
    }
    if (lanOptionGiven) return fail("--port, --discovery-port, --broadcast, --address, --timeout and --linger go with --lan");
    if (gamesGiven && !window.autoplay) return fail("--games goes with --lan or --autoplay");
    if (gamesGiven) window.autoplayGames = *lanOptions.games;

    if (!simulate && speed) return fail("--speed goes with --simulate (the window's speed is in its settings panel)");
    if (!simulate) {
#ifdef VANTOR_HAS_FRONTEND
        if (windowOptionGiven && !window.screenshot) return fail("--seconds, --click, --move, --wheel, --key, --type and --window-screenshot go with --screenshot");
        window.dataDir = vantor::DataFolder::resolve(dataDir);
        window.seed = seed;
        return vantor::FrontendApp::run(window);
#else
        std::cerr << "vantor: this build has no window; try 'vantor --simulate 10'.\n";
        return 2;
#endif
    }

    // Checked before any game is played: a record that cannot be written
    // is a mistake in the command, not something to find out at the end.
    if (!recordDir.empty()) {
        if (auto problem = vantor::GameRecord::folderProblem(recordDir)) {
            std::cerr << "vantor: --record: can't write game records into " << recordDir.string() << ": "
                      << *problem << "\n";
            return 2;
        }
    }

    vantor::Simulator::Options options;
    options.games = *simulate;
    options.seed = seed.value_or(1);
    options.recordDir = recordDir;
    options.person = person;
    options.computer = computerLevel;
    options.speed = speed;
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
