#pragma once

#include "rules/CardNumbers.h"
#include "rules/CardValue.h"
#include "rules/Deck.h"
#include "rules/PlayRules.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The whole table of one game as the host referees it: every slot of both
// players, what is face up, whose turn it is, the trick on the table, the
// trump and who calls it, and the phase of the game. Moves are checked and
// applied here, with the same rules the single-device table uses, so a
// remote move is accepted exactly when a local click would be.
namespace vantor::rules {

enum class TablePhase {
    Dealing,      // the cards are flying out; nothing may be chosen yet
    TrumpChoice,  // dealt; the trump caller may choose a suit or the automatic choice
    Revealing,    // trump settled (or being settled automatically); open cards turning
    Play,         // tricks
    Over,         // fifteen tricks played
};

// A short phrase for log lines: "not that player's turn", ...
const char* describe(Refusal refusal);

struct TableSlot {
    CardValue card;       // (0, 0) once played
    bool present = false;
    bool faceUp = false;
};

// What a played card did to the table.
struct PlayOutcome {
    bool revealedClosed = false;  // the closed card under an open card turned face up
    int revealedNumber = 0;       // its card number (6-10) when it did
    bool trickComplete = false;
    int trickWinner = 0;          // 1 or 2 when the trick is complete
    bool gameOver = false;
};

// A trick both players have played to, in the order of play.
struct CompletedTrick {
    int leader = 0;
    CardValue lead;
    CardValue follow;
    int winner = 0;
    // The slots they were played from, as both players saw.
    int leadNumber = 0;
    int followNumber = 0;
};

class TableState {
public:
    // A fresh table: trump caller 1 or 2, deck in dealing order (top first),
    // dealt by dealingOrder (CardNumbers.h). Hands are face up to the rules
    // (each owner sees his own), closed and open rows face down. The phase is
    // Dealing. carriedScore is player one's running score brought into the
    // round (player two's is its negation); result() counts it. Throws
    // std::invalid_argument for a caller outside 1-2 or a deck that is not
    // the 30 cards.
    static TableState dealt(std::span<const CardValue, kDeckSize> deck, int trumpCaller, int carriedScore = 0);
    // Dealt, trumpSuite (1-4) chosen by the caller and play begun: a table
    // for headless play between computer levels and for tests.
    static TableState inPlay(std::span<const CardValue, kDeckSize> deck, int trumpCaller, int trumpSuite,
                             int carriedScore = 0);

    // ---- what is on the table ----
    TablePhase phase() const { return phase_; }
    int trumpCaller() const { return trumpCaller_; }
    int trumpSuite() const { return trumpSuite_; }  // 0 until known
    int whoseTurn() const { return whoseTurn_; }    // -1 outside play
    // The leader of the trick in progress (or of the next one).
    int leader() const { return leader_; }
    // The card already in the trick, or (0, 0) when the next card leads.
    CardValue ledCard() const { return ledCard_; }
    bool leading() const { return ledCard_ == CardValue{}; }
    // The slot the card in the trick was played from; 0 when none is.
    int ledNumber() const { return ledNumber_; }
    int tricksWon(int player) const;
    int tricksPlayed() const { return tricksPlayed_; }
    // player 1-2, cardNumber 1-15; throws std::out_of_range otherwise.
    const TableSlot& slot(int player, int cardNumber) const;
    // The card number player holds card at, or 0.
    int cardNumberOf(int player, CardValue card) const;
    int cardsLeft(int player) const;
    // The cards player still has in one row.
    int cardsLeft(int player, TableRow row) const;
    int carriedScore() const { return carriedScore_; }
    // Every completed trick so far, first first.
    const std::vector<CompletedTrick>& completedTricks() const { return completed_; }
    // What player still holds, for the rules (an empty list for a player
    // that is not 1 or 2).
    HeldCards held(int player) const;
    // The card numbers player may play now, lowest first; empty when it is
    // not player's turn in play.
    std::vector<int> legalCards(int player) const;

    // ---- the trump ----
    // The deal has ended: the trump caller may choose.
    void openTrumpChoice();
    // Whether player may choose suite now (1-4, or 0 for the automatic choice).
    Refusal checkTrump(int player, int suite) const;
    // Applies a checked choice; for 0 the automatic choice follows with
    // settleAutomaticTrump. Throws std::logic_error for a refused one.
    void chooseTrump(int player, int suite);
    // The automatic choice's result (1-4) after chooseTrump(caller, 0).
    void settleAutomaticTrump(int suite);
    // The open cards are face up and the trump caller leads.
    void beginPlay();

    // ---- trick play ----
    // Whether player may play card number n now. Uses isLegalPlay.
    Refusal checkPlay(int player, int cardNumber) const;
    bool mayPlay(int player, int cardNumber) const { return checkPlay(player, cardNumber) == Refusal::None; }
    // The closed card (6-10) that playing player's card n would turn face up:
    // the one under an open card while it is still face down; 0 for none.
    int uncovers(int player, int cardNumber) const;
    // Applies a checked play: the card leaves its slot, the closed card under
    // an open card turns face up, the turn passes, a second card decides the
    // trick (trickWinner) and the winner leads next. Throws std::logic_error
    // for a refused one.
    PlayOutcome play(int player, int cardNumber);

    // ---- the end ----
    // roundResult over the tricks won and the carried score; valid once
    // phase() is Over.
    RoundResult result() const;

private:
    TableState() = default;
    static std::size_t index(int player, int cardNumber);
    std::array<TableSlot, 30> slots_{};  // player one's 15, then player two's
    TablePhase phase_ = TablePhase::Dealing;
    int trumpCaller_ = 1;
    int trumpSuite_ = 0;
    bool trumpChosen_ = false;
    int whoseTurn_ = -1;
    int leader_ = -1;
    CardValue ledCard_{};
    int ledNumber_ = 0;
    std::array<int, 2> tricks_{0, 0};
    int tricksPlayed_ = 0;
    int carriedScore_ = 0;
    std::vector<CompletedTrick> completed_;
};

}  // namespace vantor::rules
