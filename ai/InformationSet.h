#pragma once

#include "ai/CardSet.h"
#include "ai/SlotView.h"
#include "rules/CardValue.h"

#include <array>
#include <string>
#include <vector>

namespace vantor::ai {

// What one seat may know at the table, and nothing more: its own slots (its
// hand, its open cards, its closed cards once face up), the other player's
// face-up cards and how many of its slots are still hidden, the completed
// tricks (and so the cards out of play, the tricks won and every suit a
// player has shown it lacks), the trump, the trump caller and the card
// already led to the current trick. Slots are indexed by card number
// (rules/CardNumbers.h). Before play begins both open rows are still face
// down, so a view of the trump choice shows them hidden.
//
// Player numbers are the table's: 1 and 2. The seat is the player the view
// belongs to, and the one to move when it is asked for a decision.
class InformationSet {
public:
    InformationSet(int seat, int trumpCaller, int trump);

    int seat() const { return seat_; }
    int other() const { return 3 - seat_; }
    int trumpCaller() const { return trumpCaller_; }
    int trump() const { return trump_; }
    void setTrump(int suite) { trump_ = suite; }

    void setOwnSlot(int cardNumber, SlotView view);
    void setOtherSlot(int cardNumber, SlotView view);
    SlotView ownSlot(int cardNumber) const;
    SlotView otherSlot(int cardNumber) const;

    // A completed trick. The trump must be set first: it decides the winner.
    // A follower who did not follow suit has shown that its hand holds none of
    // the suit led (its face-down closed cards could still).
    // With the slots the two cards came from (0: not known), the other's
    // plays can be weighed against what it would have played.
    void addTrick(int leader, CardValue lead, CardValue follow, int leadNumber = 0, int followNumber = 0);
    // The card already in the current trick and who led it; (0, 0) when the
    // trick has not begun.
    void setTrickCard(CardValue card, int leader, int number = 0) {
        trickCard_ = card;
        trickLeader_ = leader;
        trickNumber_ = number;
    }
    int trickNumber() const { return trickNumber_; }
    int trickLeader() const { return trickLeader_; }
    CardValue trickCard() const { return trickCard_; }
    // The card the seat must answer: the other's lead, else (0, 0).
    CardValue cardToFollow() const { return trickLeader_ == other() ? trickCard_ : CardValue{}; }

    // The completed tricks in order, as played.
    struct PlayedTrick {
        int leader = 0;
        CardValue lead;
        CardValue follow;
        int leadNumber = 0;
        int followNumber = 0;
    };
    const std::vector<PlayedTrick>& history() const { return history_; }

    // Player one's running score carried into this round (player two's is
    // its negation).
    void setCarriedScore(int playerOneScore) { carried_ = playerOneScore; }
    int carriedScore() const { return carried_; }

    int tricksWon(int player) const { return tricks_[index(player)]; }
    CardMask played() const { return played_; }
    // Suits (bit 1 << suite) player has shown it holds none of in its hand.
    unsigned voidSuits(int player) const { return voids_[index(player)]; }

    // Cards the seat cannot see that are still on the table.
    CardMask unseenCards() const;
    // Hidden slots of the other player's hand, of its closed row, of the
    // seat's own closed row.
    std::vector<int> hiddenOtherHand() const;
    std::vector<int> hiddenOtherClosed() const;
    std::vector<int> hiddenOwnClosed() const;
    // Hidden open slots: only before the open rows turn, at the trump choice.
    std::vector<int> hiddenOtherOpen() const;
    std::vector<int> hiddenOwnOpen() const;

    // The seat's card numbers it may play now, by the rules.
    std::vector<int> legalCards() const;

    // Empty when the view can be the view of a real table; otherwise what is
    // wrong (a card twice, a hidden count that does not match the unseen
    // cards, a face-up card under an open card, ...).
    std::string inconsistency() const;

private:
    static std::size_t index(int player) { return player == 1 ? 0 : 1; }
    static std::size_t slot(int cardNumber);

    int seat_;
    int trumpCaller_;
    int trump_;
    std::array<SlotView, 15> own_{};
    std::array<SlotView, 15> other_{};
    CardValue trickCard_;
    int trickLeader_ = 0;
    int trickNumber_ = 0;
    std::vector<PlayedTrick> history_;
    CardMask played_ = 0;
    std::array<unsigned, 2> voids_{0, 0};
    std::array<int, 2> tricks_{0, 0};
    int carried_ = 0;
};

}  // namespace vantor::ai
