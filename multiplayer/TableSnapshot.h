#pragma once

#include "rules/CardValue.h"
#include "rules/TableState.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The table as the host holds it, written for one player's eyes: what the
// host sends a joining machine that has come back, so the joining machine can
// tell whether its own copy has the same game (number, bet, trump, phase,
// turn, tricks and every card it may see). Cards the player may not see (the
// other's hand, closed cards still face down) are written as hidden; played
// ones as gone.
//
// "V1 g<games over> b<bet> c<caller> s<trump> p<phase> w<turn> k<tricks 1>,<tricks 2> <30 slots>", each slot
// two characters: suit 1-4 and rank 789TJQKA, "??" hidden, "--" gone;
// player one's 15 card numbers first.
class TableSnapshot {
public:
    static constexpr std::size_t kMaxLength = 200;

    int gamesOver = 0;
    int bet = 0;
    int trumpCaller = 1;
    int trumpSuite = 0;
    rules::TablePhase phase = rules::TablePhase::Dealing;
    int whoseTurn = -1;
    std::array<int, 2> tricks{0, 0};
    struct Slot {
        bool present = false;
        std::optional<CardValue> card;  // present and seen
    };
    std::array<Slot, 30> slots{};

    // The host's table for `viewer` (1 or 2).
    static std::string write(const rules::TableState& table, int viewer, int gamesOver, int bet);
    // Reads and checks what the host sent for `viewer`: bounded, well formed,
    // the cards unique, the counts of a real game, nothing shown the viewer
    // may not see. Null with the reason otherwise.
    static std::optional<TableSnapshot> read(std::string_view text, int viewer, std::string& why);
    // Where this machine's own table differs from it; empty when it agrees.
    std::optional<std::string> disagreement(const rules::TableState& own, int viewer, int ownGamesOver,
                                            int ownBet) const;

    // Whether `viewer` sees card n of player p on this table.
    static bool seenBy(const rules::TableState& table, int viewer, int player, int cardNumber);
};

}  // namespace vantor
