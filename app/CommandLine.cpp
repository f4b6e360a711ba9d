/*
 * Turns the program's arguments into the fields the rest of the program reads. parse() registers
 * the entries of OptionTable with CLI11, which splits the arguments and refuses unknown ones, then
 * walks the options in the order given and hands each to take(). take() checks one value and
 * stores it, or returns a message that fail() prints. An option therefore needs both a table entry
 * and a branch in take(), under the same name.
 */
#include "app/CommandLine.h"

#include "app/OptionTable.h"
#include "match/ComputerLevel.h"
#include "net/Ipv4Address.h"
#include "net/NetworkManager.h"

#ifdef VANTOR_HAS_FRONTEND
#include "modes/ScriptedClick.h"
#include "modes/window/ScriptedKey.h"
#endif

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <system_error>
#include <vector>

namespace vantor {

namespace {

#ifdef VANTOR_HAS_FRONTEND
// A constant, so that the loop over the table can test it with a plain if.
constexpr bool kHasWindow = true;
#else
constexpr bool kHasWindow = false;
#endif

// Accepts only text that is a number from end to end: "12" passes, while "12x", "" and " 12" fail.
// A value too large for T fails as well, since from_chars reports it as out of range. With "12x"
// the 12 has already been written to out, so out counts only when the result is true.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

CommandLine::CommandLine() : thinkMs(ComputerLevel::kDefaultThinkMs) {}

// Returns the exit code, so that parse() can print the message and leave in one statement.
int CommandLine::fail(const std::string& message) {
    std::cerr << "vantor: " << message << " (see 'vantor --help')\n";
    return 2;
}

// An empty result means the program should go on; a number is the exit code to end with: 0 after
// --help or --version, 2 after a refused argument.
std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
    CLI::App app("vantor");
    // CLI11 brings its own help option, and registering a second one under the same name would
    // throw.
    app.set_help_flag();  // --help prints OptionTable's text, below
    // Each option's values, one per time it is given.
    std::map<std::string, std::vector<std::string>, std::less<>> values;
    // parse_order() yields only option pointers, so this leads back to the table's name, which
    // keys values and which take() compares with.
    std::map<const CLI::Option*, std::string> names;
    for (const OptionTable::Option& o : OptionTable::options()) {
        // A skipped option is unknown to CLI11, so a build without the window refuses it as a
        // parse error before take() is reached.
        if (o.windowOnly && !kHasWindow) continue;
        const std::string spelling = o.shortName ? std::string(o.shortName) + "," + o.name : std::string(o.name);
        CLI::Option* option = nullptr;
        // An empty value text in the table marks a flag. Other options are bound to their vector
        // in values, whose address stays put as the map grows. Each use takes exactly one value,
        // and TakeAll keeps them all, so repeats are not an error.
        if (*o.value) {
            option = app.add_option(spelling, values[o.name])
                         ->type_name(o.value)
                         ->allow_extra_args(false)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        } else {
            option = app.add_flag(spelling)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
        names[option] = o.name;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Covers what CLI11 itself finds, such as an unknown option or a missing value. It comes
        // before the loop below, so a bad name is refused even when --help stands before it.
        return fail(e.what());
    }

    // In the order given, so that a later --windowed undoes --fullscreen as
    // before, and the first --help or --version ends the run.
    std::map<std::string, std::size_t, std::less<>> seen;
    // An option is checked only when its turn comes: "--help --deals 0" prints the usage and
    // returns 0, while "--deals 0 --help" returns 2.
    for (const CLI::Option* option : app.parse_order()) {
        const std::string& name = names.at(option);
        // Counts the earlier uses of this name to pair each use with its own value. For "--seed 1
        // --jobs 2 --seed 3" the index for --seed is 0, then 1, giving "1" and then "3", so the
        // last one stands.
        const std::size_t index = seen[name]++;
        if (name == "--help") {
            std::cout << OptionTable::usage();
            return 0;
        }
        if (name == "--version") {
            std::cout << "vantor " << VANTOR_VERSION << "\n";
            return 0;
        }
        const auto& given = values[name];
        // A flag has no values, so it reaches take() with an empty view.
        const std::string_view value = index < given.size() ? std::string_view(given[index]) : std::string_view();
        if (auto problem = take(name, value)) return fail(*problem);
    }
    return std::nullopt;
}

// Stores one option, returning nothing on success and the message on refusal. Some numbers are
// read straight into their field before the range check, so a refused value can remain there; the
// fields are meant for use only when parse() returns no exit code.
std::optional<std::string> CommandLine::take(std::string_view arg, std::string_view v) {
    if (arg == "--data-dir") {
        if (v.empty()) return "--data-dir needs a folder";
        dataDir = std::filesystem::path(std::string(v));
    } else if (arg == "--simulate") {
        int n = 0;
        if (!parseNumber(v, n) || n < 1) return "--simulate needs a number of games (1 or more)";
        simulate = n;
    } else if (arg == "--person") {
        // The word random is let through before ComputerLevel::parse is asked; --level has no such
        // exception.
        if (v != "random" && !ComputerLevel::parse(std::string(v)))
            return "--person needs easy, normal, hard or random, not '" + std::string(v) + "'";
        person = std::string(v);
    } else if (arg == "--level") {
        if (!ComputerLevel::parse(std::string(v)))
            return "--level needs easy, normal or hard, not '" + std::string(v) + "'";
        computerLevel = std::string(v);
    } else if (arg == "--arena") {
        arena = Arena::parsePair(v);
        if (!arena) return "--arena needs two levels A,B, each easy, normal, hard, random or allseeing";
    } else if (arg == "--deals") {
        if (!parseNumber(v, deals) || deals < 1) return "--deals needs a number of deals (1 or more)";
    } else if (arg == "--samples") {
        if (!parseNumber(v, samples) || samples < 0 || samples > 1000)
            return "--samples needs a number of sampled deals from 0 to 1000";
    } else if (arg == "--think-ms") {
        if (!parseNumber(v, thinkMs) || thinkMs < 1 || thinkMs > 5000)
            return "--think-ms needs a number of milliseconds from 1 to 5000";
    } else if (arg == "--jobs") {
        if (!parseNumber(v, jobs) || jobs < 1 || jobs > 64) return "--jobs needs a number from 1 to 64";
    } else if (arg == "--seed") {
        std::uint32_t s = 0;
        // The unsigned 32-bit type sets the range by itself: 4294967296 and -1 both fail to parse.
        if (!parseNumber(v, s)) return "--seed needs a number from 0 to 4294967295";
        seed = s;
    } else if (arg == "--speed") {
        speed = GamePreferences::speedNamed(v);
        if (!speed) return "--speed needs normal, fast or instant";
    } else if (arg == "--lan") {
        if (v != "host" && v != "join") return "--lan needs 'host' or 'join'";
        lanOptions.host = v == "host";
        lan = lanOptions;
    } else if (arg == "--games") {
        int n = 0;
        if (!parseNumber(v, n) || n < 1 || n > 100000) return "--games needs a number of games from 1 to 100000";
        lanOptions.games = n;
        gamesGiven = true;
    } else if (arg == "--port" || arg == "--discovery-port") {
        unsigned p = 0;
        // The range check keeps the cast to 16 bits below from cutting the number: 70000 is
        // refused, not turned into 4464.
        if (!parseNumber(v, p) || p < 1 || p > 65535) return std::string(arg) + " needs a port from 1 to 65535";
        (arg == "--port" ? lanOptions.port : lanOptions.discoveryPort) = static_cast<std::uint16_t>(p);
        // Records that the option was given, which the stored value alone cannot tell when it
        // equals the default.
        lanOptionGiven = true;
    } else if (arg == "--broadcast" || arg == "--address") {
        if (!isIpv4Address(v)) return std::string(arg) + " needs an IPv4 address like 192.168.1.20";
        (arg == "--broadcast" ? lanOptions.broadcast : lanOptions.address) = std::string(v);
        lanOptionGiven = true;
    } else if (arg == "--host-name") {
        if (v.empty()) return "--host-name needs the name a host announces";
        lanOptions.hostName = std::string(v);
        lanOptionGiven = true;
    } else if (arg == "--timeout") {
        double t = 0;
        // from_chars also reads "nan" and "inf" as doubles. Every comparison with nan is false, so
        // !(t > 0) refuses it where t <= 0 would let it through; the upper limit refuses inf. The
        // other limits on seconds below are negated for the same reason.
        if (!parseNumber(v, t) || !(t > 0) || t > 86400) return "--timeout needs a number of seconds from 0 to 86400";
        lanOptions.timeout = t;
        lanOptionGiven = true;
    } else if (arg == "--grace") {
        double t = 0;
        if (!parseNumber(v, t) || !(t >= 1) || t > 3600) return "--grace needs a number of seconds from 1 to 3600";
        lanOptions.grace = t;
        lanOptionGiven = true;
    } else if (arg == "--leave-after") {
        int n = 0;
        if (!parseNumber(v, n) || n < 0 || n > 14) return "--leave-after needs a number of tricks from 0 to 14";
        lanOptions.leaveAfterTricks = n;
        lanOptionGiven = true;
    } else if (arg == "--linger") {
        double t = 0;
        if (!parseNumber(v, t) || !(t >= 0) || t > 3600) return "--linger needs a number of seconds from 0 to 3600";
        lanOptions.linger = t;
        lanOptionGiven = true;
    } else if (arg == "--net-log") {
        if (v.empty()) return "--net-log needs a file name";
        // Kept in NetworkManager, not in this object, so it stays set even if a later option is
        // refused.
        NetworkManager::netLogFile = std::filesystem::path(std::string(v));
    } else if (arg == "--record") {
        if (v.empty()) return "--record needs a folder";
        recordDir = std::filesystem::path(std::string(v));
#ifdef VANTOR_HAS_FRONTEND
    } else if (arg == "--fullscreen" || arg == "--windowed") {
        window.fullscreen = arg == "--fullscreen";
    } else if (arg == "--size") {
        int w = 0;
        int h = 0;
        const auto x = v.find('x');
        // The test for a missing x comes first, so the substr calls run only with a real position.
        // "1280x720" splits into 1280 and 720; "1280x" and "1280x720x2" fail because the second
        // part is not wholly a number.
        if (x == std::string_view::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
            w < 160 || h < 90 || w > 16384 || h > 16384)
            return "--size needs WxH: a window size in points, from 160x90 to 16384x16384";
        window.windowWidth = w;
        window.windowHeight = h;
    } else if (arg == "--window-screenshot") {
        if (v.empty()) return "--window-screenshot needs a file name";
        window.windowScreenshot = std::filesystem::path(std::string(v));
        windowOptionGiven = true;
    } else if (arg == "--gpu") {
        window.gpu = true;
    } else if (arg == "--autoplay") {
        window.autoplay = true;
    } else if (arg == "--autoplay-keys") {
        // Playing by keys implies autoplay, so this option works without --autoplay.
        window.autoplay = true;
        window.autoplayKeys = true;
    } else if (arg == "--key") {
        auto key = ScriptedKey::parse(v);
        if (!key)
            return "--key needs NAME@S: a key name (Return, Escape, Space, Tab, Shift+Tab, Left, Right, Up, "
                   "Down, Home, End, Backspace, Delete, 0-9, A, Ctrl+A, Ctrl+V, F11) and seconds of game time";
        // Scripted input is appended, so repeating the option adds events in the order given
        // instead of replacing the last one.
        window.keys.push_back(*key);
        windowOptionGiven = true;
    } else if (arg == "--scene") {
        if (v.empty()) return "--scene needs a scene name";
        window.scene = std::string(v);
    } else if (arg == "--screenshot") {
        if (v.empty()) return "--screenshot needs a file name";
        window.screenshot = std::filesystem::path(std::string(v));
    } else if (arg == "--seconds") {
        if (!parseNumber(v, window.seconds) || !(window.seconds >= 0) || window.seconds > 3600)
            return "--seconds needs a number of seconds from 0 to 3600";
        windowOptionGiven = true;
    } else if (arg == "--click" || arg == "--move") {
        auto point = ScriptedClick::parse(v);
        if (!point) return std::string(arg) + " needs X,Y@S: a canvas point (0-1280, 0-720) and seconds of game time";
        (arg == "--click" ? window.clicks : window.moves).push_back(*point);
        windowOptionGiven = true;
    } else if (arg == "--type") {
        const auto at = v.rfind('@');
        double s = 0;
        if (at == std::string_view::npos || !parseNumber(v.substr(at + 1), s) || !(s >= 0) || s > 3600 || at > 1000)
            return "--type needs TEXT@S: up to 1000 bytes of text and seconds of game time";
        window.typed.emplace_back(std::string(v.substr(0, at)), s);
        windowOptionGiven = true;
    } else if (arg == "--wheel") {
        // X,Y,N@S: the notches are the last number before the '@'.
        const auto at = v.rfind('@');
        // The search runs backwards from the @, and a missing @ counts as a missing comma, so one
        // test below covers both.
        const auto comma = at == std::string_view::npos ? std::string_view::npos : v.rfind(',', at);
        double notches = 0;
        std::optional<ScriptedClick> where;
        if (comma != std::string_view::npos && parseNumber(v.substr(comma + 1, at - comma - 1), notches) &&
            std::abs(notches) <= 1000)
            where = ScriptedClick::parse(std::string(v.substr(0, comma)) + std::string(v.substr(at)));
        if (!where)
            return "--wheel needs X,Y,N@S: a canvas point (0-1280, 0-720), notches (-1000-1000) and seconds of game "
                   "time";
        window.wheels.emplace_back(*where, static_cast<float>(notches));
        windowOptionGiven = true;
    } else if (arg == "--quit-after") {
        double s = 0;
        if (!parseNumber(v, s) || !(s > 0)) return "--quit-after needs a number of seconds";
        window.quitAfter = s;
    } else if (arg == "--stats") {
        window.stats = true;
    } else if (arg == "--benchmark-startup") {
        window.benchmarkStartup = true;
#endif
    } else {
        // OptionTable lists an option that nothing here reads.
        return "option '" + std::string(arg) + "' is not handled by this build";
    }
    return std::nullopt;
}

}  // namespace vantor
