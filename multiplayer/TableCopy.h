#pragma once

#include "rules/CardValue.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

// The joining machine's own copy of the table, fed only by what the host
// says. Every host message is first asked here: it is accepted only where the
// game as this machine has watched it allows it (one bet per game, taken at
// the start; the deal in dealing order, each slot once; the trump from the
// caller's choice or from the two cards the automatic choice showed; a card
// only from its player's turn and face-up cards by the follow rule; each
// trick's winner and the result as the copy works them out). A refused
// message changes nothing here, and its reason goes into the log line.
//
// Rows in the deal messages: 1 hand, 2 closed, 3 open; slots 0 to 4.
class TableCopy {
public:
    using Verdict = std::optional<std::string>;

    // ---- between games ----
    // The bet of the coming games; not while a game is running.
    Verdict setBet(int bet);
    Verdict setTrumpCaller(int caller);
    // The cards are gathered up for the next game; not while one runs.
    Verdict resetGame();
    // A game starts: its bet is the one set now. Not while one is running,
    // and only once a trump caller is known.
    Verdict startGame();
    // The bet the running game started with (0 when none runs).
    int betTaken() const { return running_ ? betTaken_ : 0; }

    // ---- the deal ----
    Verdict deal(int player, int row, int slot, CardValue card);

    // ---- the trump ----
    // The caller's choice as the host announces it (0: the automatic choice).
    Verdict chooseTrump(int suite);
    // One of the caller's open cards shown (or not) for the automatic choice.
    Verdict showForAutomaticTrump(int slot, bool faceUp);
    // The trump as it is announced: the chosen suit, or the one the two shown
    // cards make.
    Verdict announceTrump(int suite);
    // The open rows turn up and the caller leads.
    Verdict beginPlay();

    // ---- play ----
    // Card n of player is played, with the closed card turned under it
    // (slot 0-4, -1 for none) and the card the host says it is.
    Verdict play(int player, int cardNumber, int turnedSlot, CardValue card);

    // The same play as the host's calls bring it, in up to three parts: the
    // closed card it turns (RpcViewCard), the card (RpcThrowCard), then its
    // flight (RpcAnimateMovePlayer), which completes and applies it.
    struct PlayParts {
        int player = 0;
        int turnedSlot = -1;
        std::optional<CardValue> card;
    };
    Verdict turnedPart(int player, int slot);
    Verdict thrownPart(int player, CardValue card);
    // On success, `applied` holds the play's parts.
    Verdict flownPart(int player, int cardNumber, PlayParts& applied);
    // The trick's winner, announced once for each completed trick.
    Verdict trickWon(int winner);
    // A turn the host announces: the copy's own, or -1 outside play.
    Verdict turn(int player) const;
    // The result; only after the fifteenth trick has been announced.
    Verdict gameOver(int winner);
    // The host's player has left the running game on purpose: only player
    // one, and only while a game runs; the game ends there.
    Verdict forfeit(int leaver);
    // The host's table after this machine came back (TableSnapshot): it
    // must be well formed and agree with the copy.
    Verdict resumeState(const std::string& state, int gamesOver) const;
    // The score-card row the host adds for the game just over.
    Verdict scoreRow(int playerOne, int playerTwo);

    // Whose turn the copy says it is: -1 outside play, or while the trick just
    // completed has not been announced.
    int whoseTurn() const;
    // The table as watched; null until the deal is complete.
    const rules::TableState* table() const { return table_ ? &*table_ : nullptr; }

private:
    struct Expected {
        int player;
        int row;
        int slot;
    };
    // The deal message that comes k-th for this trump caller.
    Expected expectedDeal(std::size_t k) const;

    int bet_ = 500;
    int betTaken_ = 0;
    int trumpCaller_ = -1;
    bool running_ = false;
    bool rowAdded_ = false;  // the game's score-card row has come
    std::array<CardValue, rules::kDeckSize> deck_{};
    std::size_t dealtCount_ = 0;
    std::optional<rules::TableState> table_;
    bool automatic_ = false;
    std::vector<int> shownSlots_;
    std::vector<CardValue> shown_;
    int shownCount_ = 0;
    bool trumpAnnounced_ = false;
    // For the parts of a play so far; a refused part drops them.
    Verdict partFor(int player);
    PlayParts parts_;
    std::vector<int> winners_;     // of each completed trick
    std::size_t announced_ = 0;    // of those, how many the host has announced
};

}  // namespace vantor
