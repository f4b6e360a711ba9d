#pragma once

#include "rules/CardValue.h"

#include <cstddef>
#include <vector>

// The trick rules shared by the single-player table, the two-device host and
// the computer opponent's own check: which card may be played, who takes a
// trick and how a round is settled. Plain values in, plain values out.
namespace vantor::rules {

// One card a player still has on the table. Hand and open cards are face up
// once play has begun; a closed card only after the open card on it has gone.
struct HeldCard {
    int suite;
    int rank;
    bool faceUp;
};

// Whether cards[chosen] may be played. ledSuite is the suit of the card
// already in the trick, or 0 when this player leads. A face-down card may never
// be played; a leader may play any face-up card; a follower must play the suit
// led when a face-up card of it is held, and may play anything face up
// otherwise. An index outside the list is never legal.
bool isLegalPlay(const std::vector<HeldCard>& cards, std::size_t chosen, int ledSuite);

// Why a move is refused; None when it is allowed.
enum class Refusal {
    None,
    NoSuchPlayer,    // not 1 or 2
    WrongPhase,      // not the phase the move belongs to
    NotYourTurn,     // the other player is to play
    NoSuchCard,      // card number outside 1 to 15
    CardGone,        // that slot's card has already been played
    FaceDown,        // a closed card whose open card is still on it
    MustFollowSuit,  // the player holds the suit led face up
    NotTrumpCaller,  // a trump choice from the other player
    TrumpAlreadySet, // a second trump choice
    NoSuchSuit,      // a trump outside 0 to 4 (0: the automatic choice)
};

// Why cards[chosen] may not be played on ledSuite: None when it may;
// CardGone for an index outside the list, FaceDown, or MustFollowSuit.
Refusal refusal(const std::vector<HeldCard>& cards, std::size_t chosen, int ledSuite);

// How many face-up cards of suite the list holds.
int faceUpOfSuite(const std::vector<HeldCard>& cards, int suite);

// The cards one player still holds, for the rules, with the card number of
// each: every table and view that asks the rules builds this list, so the
// list and its card numbers are kept in one place.
struct HeldCards {
    std::vector<HeldCard> cards;
    std::vector<int> numbers;  // numbers[i]: card number of cards[i]

    void add(int cardNumber, CardValue card, bool faceUp);
    // Where card number n is in the list; cards.size() when it is not held.
    std::size_t indexOf(int cardNumber) const;
    // refusal() for card number n (CardGone when it is not held).
    Refusal refusal(int cardNumber, int ledSuite) const;
    // The card numbers that may be played on ledSuite, in list order.
    std::vector<int> legal(int ledSuite) const;
};

enum class TrickSide { Leader, Follower };

// Who takes a trick: the higher rank of one suit; a single trump; otherwise
// the leader, whatever the ranks. trumpSuite 0 means no trump.
TrickSide trickWinner(int leadSuite, int leadRank, int followSuite, int followRank, int trumpSuite);

inline TrickSide trickWinner(CardValue lead, CardValue follow, int trumpSuite) {
    return trickWinner(lead.suite, lead.rank, follow.suite, follow.rank, trumpSuite);
}

struct RoundResult {
    int playerOneScore;
    int playerTwoScore;
    int winner;  // 1 or 2, or 0 when the scores are equal
};

// Settles a round. The trick counts include any score carried in from earlier
// rounds; the trump caller (1 for player one, anything else for player two)
// must reach 8 and the other player 7, and what is left over is each
// player's score. Both scores together are always 0 when the counts add up to
// 15 tricks on top of a zero-sum carry-in.
RoundResult roundResult(int playerOneTricks, int playerTwoTricks, int trumpCaller);

// Coins a round pays back to localPlayer, who staked bet: twice the bet for a
// win, the bet for a draw (winner 0), nothing for a loss.
std::int64_t payout(int winner, int localPlayer, int bet);

}  // namespace vantor::rules
