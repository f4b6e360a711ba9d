#pragma once

#include "services/GamePreferences.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantor {

// Plays whole games against the computer through the real scenes, headless,
// with the injected clock at 60 frames per second. The person's side is played
// by clicks on random legal cards (and a random suit or the automatic choice
// when the person calls trump). It checks that every game reaches the score
// card and that the coins add up.
class Simulator {
public:
    struct Options {
        int games = 1;
        std::uint32_t seed = 1;
        std::filesystem::path dataDir;    // the settings database lives here
        std::filesystem::path recordDir;  // game records, when not empty
        // How the person's side plays: "random" (random legal cards, a random
        // suit or the automatic choice), or a level from the person's own view.
        std::string person = "random";
        // The computer's level for the run; empty: the stored one.
        std::string computer;
        // The animation speed to play at (stored in the data folder's
        // settings for the run); unset, whatever is stored there.
        std::optional<AnimationSpeed> speed;
        // Settings kept in memory only instead of the data folder's database:
        // a baseline for measuring what the database costs.
        bool settingsInMemory = false;
    };

    struct Report {
        int games = 0;
        int personWon = 0;
        int computerWon = 0;
        int drawn = 0;
        int unfinished = 0;  // games that never reached "Scorecard"
        int topUps = 0;
        std::int64_t expectedCoins = 0;
        std::int64_t actualCoins = 0;
        double seconds = 0;  // wall-clock time of the whole run
        double gameSeconds = 0;  // game time from the table's load to the score card, all games
        bool coinsOk() const { return expectedCoins == actualCoins; }
        bool ok() const { return unfinished == 0 && coinsOk(); }
        std::string summary() const;
    };

    static Report run(const Options& options);
};

}  // namespace vantor
