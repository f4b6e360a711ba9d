#pragma once

#include "rules/CardValue.h"
#include "rules/TableState.h"

namespace vantor {

class ComputerBot;

// What a table against the computer (player one) tells it of the game, and
// only that, through its bookkeeping calls: its own cards as it gets them
// and as they turn up, the person's cards as they come into view, the cards
// that leave play. The table and every stand-in for it (tests, benchmarks)
// tell it the same way.
class BotBriefing {
public:
    // Card n of player was dealt: the computer knows its hand and open row,
    // sees the person's open row, and nothing of the closed rows.
    static void dealt(ComputerBot& bot, int player, int cardNumber, CardValue card);
    // player played `card` from `table` (already played on it), which turned
    // out as `outcome`.
    static void played(ComputerBot& bot, const rules::TableState& table, int player, CardValue card,
                       const rules::PlayOutcome& outcome);
    // A trick is over: the person's card in it is out of play.
    static void trickOver(ComputerBot& bot, const rules::CompletedTrick& trick);
    // Every card of a fresh table as it was dealt.
    static void dealtTable(ComputerBot& bot, const rules::TableState& table);

    BotBriefing() = delete;
};

}  // namespace vantor
