#pragma once

#include "ai/Deal.h"
#include "ai/InformationSet.h"
#include "rules/CardValue.h"
#include "rules/PlayRules.h"

#include <array>
#include <vector>

namespace vantor::ai {

// A whole round with every card known, for headless play between computer
// levels (the arena) and for tests: the deal in the table's order, legal
// play, tricks and the result, all by the shared rules. Players 1 and 2,
// card numbers 1-5 hand, 6-10 closed, 11-15 open.
class Table {
public:
    struct Trick {
        int leader;
        CardValue lead;
        CardValue follow;
    };

    // Deals deck[0] first: the trump caller's hand, the other's hand, the
    // caller's closed row, the other's, then the two open rows likewise.
    // carried is player one's running score carried into the round.
    Table(const std::array<CardValue, 30>& deck, int trumpCaller, int carried = 0);

    int trumpCaller() const { return trumpCaller_; }
    int trump() const { return trump_; }
    // Sets the trump; the caller leads the first trick.
    void setTrump(int suite);

    // (0, 0) when the slot's card has been played.
    CardValue card(int player, int cardNumber) const;
    // Whether the card is face up: hand and open cards are, a closed card
    // once the open card on it is gone.
    bool faceUp(int player, int cardNumber) const;
    int cardsLeft(int player, int firstNumber, int lastNumber) const;
    // The card number player holds card at, or 0.
    int cardNumberOf(int player, CardValue card) const;

    int toMove() const { return toMove_; }
    CardValue trickCard() const { return trickCard_; }
    std::vector<int> legalCards(int player) const;
    // Plays the card when it is player's turn and the rules allow it; false
    // (and nothing changes) otherwise.
    bool play(int player, int cardNumber);
    bool finished() const { return tricks_.size() == 15; }
    const std::vector<Trick>& tricks() const { return tricks_; }
    int tricksWon(int player) const { return won_[static_cast<std::size_t>(player - 1)]; }
    // The round's settlement, with the carried score counted in.
    rules::RoundResult result() const;

    // What seat may know now, and nothing more.
    InformationSet view(int seat) const;
    // Every card still on the table in its place (players 0 and 1), for the
    // perfect-information solver; the card already led is not in it.
    Deal fullDeal() const;
    // Whose turn in the solver's numbering (0 or 1), and the bit of the card
    // already led, -1 when the next card leads.
    int solverToMove() const { return toMove_ - 1; }
    int solverLead() const { return toMove_ == leader_ ? -1 : cardBit(trickCard_); }

private:
    std::array<std::array<CardValue, 15>, 2> slots_{};
    int trumpCaller_;
    int trump_ = 0;
    int carried_;
    int toMove_;
    int leader_;
    CardValue trickCard_;
    std::vector<Trick> tricks_;
    std::array<int, 2> won_{0, 0};
};

}  // namespace vantor::ai
