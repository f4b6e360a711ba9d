/*
 * Runs one game as a state machine: dealt fills the slots, openTrumpChoice, chooseTrump and
 * beginPlay move the phase forward in that order, and play applies cards until both sides are
 * empty. An automatic choice needs settleAutomaticTrump before beginPlay. Each move has a check
 * that returns a reason and changes nothing; the applying method runs the same check first and
 * throws before it touches any state.
 */
#include "rules/TableState.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantor::rules {

const char* describe(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "allowed";
        case Refusal::NoSuchPlayer: return "no such player";
        case Refusal::WrongPhase: return "not now in this phase of the game";
        case Refusal::NotYourTurn: return "not that player's turn";
        case Refusal::NoSuchCard: return "no such card number";
        case Refusal::CardGone: return "that card has already been played";
        case Refusal::FaceDown: return "that card is face down";
        case Refusal::MustFollowSuit: return "the suit led must be followed";
        case Refusal::NotTrumpCaller: return "not the trump caller";
        case Refusal::TrumpAlreadySet: return "the trump is already chosen";
        case Refusal::NoSuchSuit: return "no such suit";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "unknown";
}

std::size_t TableState::index(int player, int cardNumber) {
    if (player < 1 || player > 2 || cardNumber < 1 || cardNumber > 15)
        throw std::out_of_range("no slot for player " + std::to_string(player) + " card " +
                                std::to_string(cardNumber));
    // Player one's card 1 is at 0 and card 15 at 14; player two's card 1 is at 15 and card 15 at
    // 29.
    return static_cast<std::size_t>((player - 1) * 15 + (cardNumber - 1));
}

TableState TableState::dealt(std::span<const CardValue, kDeckSize> deck, int trumpCaller) {
    if (trumpCaller != 1 && trumpCaller != 2)
        throw std::invalid_argument("trump caller " + std::to_string(trumpCaller) + " is not 1 or 2");
    // Exactly 30 cards exist, so 30 valid cards without a duplicate must be the whole deck.
    std::unordered_set<CardValue> seen;
    for (CardValue c : deck)
        if (!isDeckCard(c) || !seen.insert(c).second)
            throw std::invalid_argument("the deck is not the 30 cards");

    TableState t;
    t.trumpCaller_ = trumpCaller;
    // 3 - n swaps players 1 and 2; play passes the turn the same way.
    const int other = 3 - trumpCaller;
    // Runs of five in dealing order: (player, first card number, face up).
    const int runs[6][3] = {{trumpCaller, 1, 1}, {other, 1, 1},  {trumpCaller, 6, 0},
                            {other, 6, 0},       {trumpCaller, 11, 0}, {other, 11, 0}};
    std::size_t next = 0;
    for (const auto& run : runs)
        for (int i = 0; i < 5; ++i) {
            // With caller 2, deck[0] goes to player two's card 1 (slot 15), deck[5] to player
            // one's card 1 (slot 0), and deck[25] to player one's card 11.
            TableSlot& s = t.slots_[index(run[0], run[1] + i)];
            s.card = deck[next++];
            s.present = true;
            s.faceUp = run[2] != 0;
        }
    return t;
}

int TableState::tricksWon(int player) const {
    // An unknown player counts as 0 here, whereas slot() throws for one.
    if (player != 1 && player != 2) return 0;
    return tricks_[static_cast<std::size_t>(player - 1)];
}

const TableSlot& TableState::slot(int player, int cardNumber) const { return slots_[index(player, cardNumber)]; }

int TableState::cardNumberOf(int player, CardValue card) const {
    if (player != 1 && player != 2) return 0;
    for (int n = 1; n <= 15; ++n) {
        const TableSlot& s = slot(player, n);
        // Played slots hold (0, 0) with present false, so a search for the "no card" value finds
        // nothing and returns 0.
        if (s.present && s.card == card) return n;
    }
    return 0;
}

int TableState::cardsLeft(int player) const {
    if (player != 1 && player != 2) return 0;
    int left = 0;
    for (int n = 1; n <= 15; ++n) left += slot(player, n).present ? 1 : 0;
    return left;
}

Refusal TableState::checkTrump(int player, int suite) const {
    if (player != 1 && player != 2) return Refusal::NoSuchPlayer;
    if (suite < 0 || suite > 4) return Refusal::NoSuchSuit;
    if (player != trumpCaller_) return Refusal::NotTrumpCaller;
    // Tested before the phase: the first choice has already moved the phase to Revealing, so a
    // second one would otherwise be reported as WrongPhase.
    if (trumpChosen_) return Refusal::TrumpAlreadySet;
    if (phase_ != TablePhase::TrumpChoice) return Refusal::WrongPhase;
    return Refusal::None;
}

void TableState::openTrumpChoice() {
    if (phase_ != TablePhase::Dealing) throw std::logic_error("the trump choice is opened once, after the deal");
    phase_ = TablePhase::TrumpChoice;
}

void TableState::chooseTrump(int player, int suite) {
    const Refusal r = checkTrump(player, suite);
    if (r != Refusal::None) throw std::logic_error(std::string("trump refused: ") + describe(r));
    trumpChosen_ = true;
    // Suite 0 leaves the trump unknown although trumpChosen_ is set, which is the state
    // settleAutomaticTrump requires and beginPlay refuses.
    trumpSuite_ = suite;
    phase_ = TablePhase::Revealing;
}

void TableState::settleAutomaticTrump(int suite) {
    // A nonzero trumpSuite_ is refused, so a suit picked by the caller, or one already settled,
    // can't be replaced.
    if (phase_ != TablePhase::Revealing || trumpSuite_ != 0 || suite < 1 || suite > 4)
        throw std::logic_error("no automatic trump choice to settle with suit " + std::to_string(suite));
    trumpSuite_ = suite;
}

void TableState::beginPlay() {
    if (phase_ != TablePhase::Revealing || trumpSuite_ == 0)
        throw std::logic_error("play can't begin before the trump is known");
    for (int player = 1; player <= 2; ++player)
        for (int n = 11; n <= 15; ++n) slots_[index(player, n)].faceUp = true;
    phase_ = TablePhase::Play;
    whoseTurn_ = trumpCaller_;
    leader_ = trumpCaller_;
}

Refusal TableState::checkPlay(int player, int cardNumber) const {
    if (player != 1 && player != 2) return Refusal::NoSuchPlayer;
    if (phase_ != TablePhase::Play) return Refusal::WrongPhase;
    if (player != whoseTurn_) return Refusal::NotYourTurn;
    // Must precede slot(), which throws for a number outside 1 to 15.
    if (cardNumber < 1 || cardNumber > 15) return Refusal::NoSuchCard;
    const TableSlot& chosen = slot(player, cardNumber);
    if (!chosen.present) return Refusal::CardGone;
    if (!chosen.faceUp) return Refusal::FaceDown;

    std::vector<HeldCard> held;
    std::size_t at = 0;
    for (int n = 1; n <= 15; ++n) {
        const TableSlot& s = slot(player, n);
        if (!s.present) continue;
        // refusal wants a position among the cards still held, not a card number: with cards 1 and
        // 2 gone, card 4 is at position 1.
        if (n == cardNumber) at = held.size();
        held.push_back({s.card.suite, s.card.rank, s.faceUp});
    }
    // When this player leads, ledCard_ is (0, 0), and its suite 0 tells refusal that any face-up
    // card will do.
    return refusal(held, at, ledCard_.suite);
}

PlayOutcome TableState::play(int player, int cardNumber) {
    const Refusal r = checkPlay(player, cardNumber);
    if (r != Refusal::None) throw std::logic_error(std::string("play refused: ") + describe(r));
    PlayOutcome out;
    TableSlot& chosen = slots_[index(player, cardNumber)];
    // Copied first, because chosen is a reference to the slot that the next line clears.
    const CardValue card = chosen.card;
    chosen = TableSlot{};
    if (cardNumber >= 11) {
        // Open card n lies on closed card n - 5, so playing 13 uncovers 8.
        TableSlot& under = slots_[index(player, cardNumber - 5)];
        if (under.present && !under.faceUp) {
            under.faceUp = true;
            out.revealedClosed = true;
            out.revealedNumber = cardNumber - 5;
        }
    }
    // The first card of a trick only passes the turn; whatever it uncovered is already in out.
    if (leading()) {
        ledCard_ = card;
        leader_ = player;
        whoseTurn_ = 3 - player;
        return out;
    }
    const TrickSide side = trickWinner(ledCard_, card, trumpSuite_);
    // The side is relative to the trick: Follower means the player of this second card.
    const int winner = side == TrickSide::Leader ? leader_ : player;
    ++tricks_[static_cast<std::size_t>(winner - 1)];
    ++tricksPlayed_;
    // An empty ledCard_ is what makes leading() true, so without this reset the next card would be
    // taken as a reply to the old trick.
    ledCard_ = CardValue{};
    leader_ = winner;
    out.trickComplete = true;
    out.trickWinner = winner;
    // Each trick takes one card from both players, so the two run out together after the
    // fifteenth.
    if (cardsLeft(1) == 0 && cardsLeft(2) == 0) {
        phase_ = TablePhase::Over;
        whoseTurn_ = -1;
        out.gameOver = true;
    } else {
        whoseTurn_ = winner;
    }
    return out;
}

// The counts start at 0 in this table, so no score from earlier rounds is included.
RoundResult TableState::result() const { return roundResult(tricks_[0], tricks_[1], trumpCaller_); }

}  // namespace vantor::rules
