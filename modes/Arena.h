#pragma once

#include "match/ComputerLevel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Computer levels against each other, headless, through the pure rules:
// every deal is played twice with the seats swapped (the same cards, the
// first contestant in the computer's seat and then in the person's), each
// a one-round game with no score carried in.
class Arena {
public:
    struct Contestant {
        std::string name;  // "easy", "normal", "hard", "random", "allseeing"
        bool random = false;  // any legal card, a random suit or the automatic choice
        ComputerLevel::Value level = ComputerLevel::Normal;
        // Sees every card and solves the actual deal: the ceiling a fair
        // player is measured against, here only, never a level to play.
        bool allSeeing = false;
        // Hard's cards with Normal's trump rule ("hard+normaltrump"): the
        // trump choice measured alone.
        bool trumpByHand = false;
        // Hard's cards with the learned hand evaluation for the trump
        // ("hard+learnedtrump").
        bool learnedTrump = false;
        // Hard weighs its samples by the other's plays when the other is a
        // rule it knows (Easy, Normal); "hard+noreading" does not.
        bool readsOpponent = true;
    };

    struct Options {
        Contestant a;
        Contestant b;
        int deals = 100;
        std::uint32_t seed = 1;
        int samples = 0;     // Hard's sampled deals per decision; 0: by time
        int thinkMs = ComputerLevel::kDefaultThinkMs;
        int jobs = 1;        // deals played at once, each on its own thread
    };

    struct Side {
        std::string name;
        int won = 0;
        int drawn = 0;
        int lost = 0;
        std::vector<double> decisionMs;  // every card decision
        std::array<std::vector<double>, 15> msByTrick;  // the same by trick number
        std::vector<double> trumpMs;  // every trump decision
        // "hard: won W, drawn D, lost L of N rounds; win rate X% of decided
        // rounds (95% interval A%-B%); decision median M ms, p99 P ms"
        std::string line() const;
        // "hard times (median/p99 ms): trump M/P; trick 1 M/P; ...; trick 15 M/P"
        std::string timesLine() const;
    };

    struct Report {
        Side a;
        Side b;
        int illegal = 0;  // choices the rules refused (a fault if ever above 0)
    };

    // "easy", "normal", "hard", "random" or "allseeing", in any case; Hard
    // also with "+normaltrump", "+learnedtrump" and "+noreading".
    static std::optional<Contestant> contestant(std::string_view name);
    // "A,B" with two known names.
    static std::optional<std::pair<Contestant, Contestant>> parsePair(std::string_view text);
    static Report run(const Options& options);

    // The 95% Wilson interval of wins out of n, as fractions.
    static std::pair<double, double> interval(int wins, int n);
};

}  // namespace vantor
