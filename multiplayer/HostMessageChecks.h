#pragma once

#include "rules/CardValue.h"

#include <optional>
#include <string>

namespace vantor {

// What the joining device checks in every value the host sends before it
// acts on it: numbers in range, cards of the deck, and a payout that matches
// the game this device watched. A refused value is logged by the caller and
// ignored.
class HostMessageChecks {
public:
    using Verdict = std::optional<std::string>;

    static constexpr int kLowestBet = 500;
    static constexpr int kHighestBet = 50000;

    static Verdict bet(int value);
    static Verdict card(CardValue value);
    static Verdict player(int value);         // 1 or 2
    static Verdict slot(int value);           // 0 to 4
    static Verdict cardNumber(int value);     // 1 to 15
    static Verdict suit(int value, bool automaticAllowed);  // 1 to 4, or 0 when allowed
    static Verdict turn(int value);           // 1, 2 or -1
    static Verdict hand(int value);           // 1 (hand) or 2 (closed)
    static Verdict winner(int value);         // 0, 1 or 2

    // The coins of one game's end, sent once per game after the fifteenth
    // trick: this device's expected payout from its own trick count.
    class Payout {
    public:
        void startGame(int bet, int trumpCaller, int myPosition);
        void trickWon(int winner);
        Verdict check(int coins, bool win);

    private:
        int bet_ = 0;
        int trumpCaller_ = -1;
        int myPosition_ = 0;
        int tricks_[2] = {0, 0};
        bool paid_ = true;  // nothing is due before a game starts
    };

    HostMessageChecks() = delete;
};

}  // namespace vantor
