/*
 * Holds a round with every card known and moves it forward one card at a time. The constructor
 * deals into slots_, a nonzero trump must be set before play() accepts a card, and play() checks
 * the card against legalCards() before emptying its slot. An empty slot is the value (0, 0), and
 * whether a closed card is uncovered is worked out from that instead of being stored. The same
 * slots are then read out either whole, for the solver, or cut down to what one seat may see.
 */
#include "ai/Table.h"

#include <algorithm>

namespace vantor::ai {

namespace {

std::size_t at(int player, int cardNumber) {
    (void)player;
    return static_cast<std::size_t>(cardNumber - 1);
}

}  // namespace

Table::Table(const std::array<CardValue, 30>& deck, int trumpCaller, int carried)
    : trumpCaller_(trumpCaller == 2 ? 2 : 1), carried_(carried), toMove_(trumpCaller_), leader_(trumpCaller_) {
    const int first = trumpCaller_;
    const int second = 3 - first;
    std::size_t next = 0;
    // (player, first card number) of each row in dealing order.
    const std::array<std::pair<int, int>, 6> order = {
        {{first, 1}, {second, 1}, {first, 6}, {second, 6}, {first, 11}, {second, 11}}};
    // With caller 2, deck[0] to deck[4] become player 2's cards 1-5, deck[5] to deck[9] player 1's
    // cards 1-5, and deck[20] to deck[24] player 2's open cards 11-15.
    for (const auto& [player, number] : order)
        for (int i = 0; i < 5; ++i) slots_[static_cast<std::size_t>(player - 1)][at(player, number + i)] = deck[next++];
}

void Table::setTrump(int suite) { trump_ = suite; }

CardValue Table::card(int player, int cardNumber) const {
    if (player < 1 || player > 2 || cardNumber < 1 || cardNumber > 15) return {};
    return slots_[static_cast<std::size_t>(player - 1)][at(player, cardNumber)];
}

bool Table::faceUp(int player, int cardNumber) const {
    if (card(player, cardNumber) == CardValue{}) return false;
    // The open card lying on closed card n is n + 5: card 7 turns face up once slot 12 is empty.
    if (cardNumber >= 6 && cardNumber <= 10) return card(player, cardNumber + 5) == CardValue{};
    return true;
}

int Table::cardsLeft(int player, int firstNumber, int lastNumber) const {
    int n = 0;
    for (int c = firstNumber; c <= lastNumber; ++c)
        if (card(player, c) != CardValue{}) ++n;
    return n;
}

int Table::cardNumberOf(int player, CardValue c) const {
    if (c == CardValue{}) return 0;
    for (int n = 1; n <= 15; ++n)
        if (card(player, n) == c) return n;
    return 0;
}

std::vector<int> Table::legalCards(int player) const {
    std::vector<rules::HeldCard> held;
    std::vector<int> numbers;
    for (int n = 1; n <= 15; ++n) {
        const CardValue c = card(player, n);
        if (c == CardValue{}) continue;
        held.push_back({c.suite, c.rank, faceUp(player, n)});
        numbers.push_back(n);
    }
    // Taken from whose turn it is, not from player: 0 means no suit has been led, so asking for
    // the player who is not to move applies the mover's situation to their cards.
    const int led = toMove_ == leader_ ? 0 : trickCard_.suite;
    std::vector<int> legal;
    // held skips empty slots, so its index i is not a card number; numbers[i] leads back to it.
    for (std::size_t i = 0; i < held.size(); ++i)
        if (rules::isLegalPlay(held, i, led)) legal.push_back(numbers[i]);
    return legal;
}

bool Table::play(int player, int cardNumber) {
    if (finished() || player != toMove_ || trump_ == 0) return false;
    const std::vector<int> legal = legalCards(player);
    if (std::find(legal.begin(), legal.end(), cardNumber) == legal.end()) return false;
    const CardValue played = card(player, cardNumber);
    // Emptying the slot is also what uncovers a closed card when an open one is played.
    slots_[static_cast<std::size_t>(player - 1)][at(player, cardNumber)] = CardValue{};
    if (player == leader_) {
        trickCard_ = played;
        toMove_ = 3 - player;
        return true;
    }
    // Only the follower gets here, so the trick is complete and the winner leads the next one.
    const bool leaderWins = rules::trickWinner(trickCard_, played, trump_) == rules::TrickSide::Leader;
    const int winner = leaderWins ? leader_ : player;
    tricks_.push_back({leader_, trickCard_, played});
    ++won_[static_cast<std::size_t>(winner - 1)];
    trickCard_ = CardValue{};
    leader_ = toMove_ = winner;
    return true;
}

rules::RoundResult Table::result() const {
    // The carried score moves from one side to the other, so the sum stays the same: 9 and 6
    // tricks with 2 carried settle as 11 and 4.
    return rules::roundResult(won_[0] + carried_, won_[1] - carried_, trumpCaller_);
}

Deal Table::fullDeal() const {
    Deal d;
    d.trump = trump_;
    for (int p = 0; p < 2; ++p) {
        Deal::Rows& rows = d.rows[static_cast<std::size_t>(p)];
        for (int n = 1; n <= 15; ++n) {
            // A negative bit marks an empty slot, whose row entry keeps its default.
            const int b = cardBit(card(p + 1, n));
            if (b < 0) continue;
            if (n <= 5)
                rows.hand |= CardMask{1} << b;
            else if (n <= 10)
                rows.closed[static_cast<std::size_t>(n - 6)] = b;
            else
                rows.open[static_cast<std::size_t>(n - 11)] = b;
        }
    }
    return d;
}

InformationSet Table::view(int seat) const {
    InformationSet v(seat, trumpCaller_, trump_);
    const int other = 3 - seat;
    for (int n = 1; n <= 15; ++n) {
        const CardValue mine = card(seat, n);
        const CardValue theirs = card(other, n);
        // The hand is the one row the two seats see differently: shown to its owner, hidden from
        // the other seat even though faceUp() is true for it. A covered closed card is hidden from
        // both, its owner included.
        const bool ownHand = n <= 5;
        v.setOwnSlot(n, mine == CardValue{} ? SlotView::empty()
                        : (ownHand || faceUp(seat, n)) ? SlotView::shown(mine)
                                                       : SlotView::hidden());
        v.setOtherSlot(n, theirs == CardValue{} ? SlotView::empty()
                          : (!ownHand && faceUp(other, n)) ? SlotView::shown(theirs)
                                                           : SlotView::hidden());
    }
    // The trump is needed to know who took each trick.
    for (const Trick& t : tricks_) v.addTrick(t.leader, t.lead, t.follow);
    // A led card has already left its slot, so without this the view would lack it in the middle
    // of a trick.
    if (toMove_ != leader_) v.setTrickCard(trickCard_, leader_);
    v.setCarriedScore(carried_);
    return v;
}

}  // namespace vantor::ai
