#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantor {

// Runs the real "MultiplayerGame" scene without a window and presses Host,
// Join (taking the first game heard that answers, or of a given name) or
// Join by address, so two processes can be tried against each other. Steps the engine in real time until the match set-up has run on
// this machine and both players' profiles are here, or until the time is up.
class LanRun {
public:
    struct Options {
        bool host = false;
        std::filesystem::path dataDir;
        std::optional<std::uint16_t> port;
        std::optional<std::uint16_t> discoveryPort;
        std::optional<std::string> broadcast;
        std::optional<std::string> address;  // join by address instead of by broadcast
        // By broadcast: join only a game announced under this name.
        std::optional<std::string> hostName;
        double timeout = 30;                 // real seconds for the set-up, then for any stall
        double linger = 0.5;                 // real seconds of play after the set-up
        std::optional<std::uint32_t> seed;
        // After the set-up, whole games played by MatchAutoPlayer; without
        // it a joining machine plays as many as the host starts.
        std::optional<int> games;
        // This side leaves the first game on purpose once that many tricks
        // are played: a forfeit, the pot to the other side.
        std::optional<int> leaveAfterTricks;
        // Real seconds a silent peer is waited for (the stored setting when
        // not given).
        std::optional<double> grace;
        std::filesystem::path recordDir;
    };
    // 0 when the set-up was reached ("lan: set-up reached" on standard
    // output), 1 when the time ran out (saying where it stopped). With
    // games: 0 once they are played and the coins add up ("lan: N games,
    // host won W, joiner won L, drawn D; coin check ok"), else 1; a joining
    // machine without games prints the same once the host ends the match
    // between two games.
    static int run(const Options& options);

private:
    static int playGames(class HeadlessDriver& driver, const Options& options,
                         std::chrono::steady_clock::time_point& last);
};

}  // namespace vantor
