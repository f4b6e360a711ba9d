/*
 * Keeps one seat's picture of the table: what lies in each player's 15 numbered slots, the tricks
 * played and the suits a player failed to follow. From the slots, the played cards and the trick
 * card it works out which cards are unseen. The setters and addTrick() do not compare these parts
 * with each other, so a caller fills them in and then asks inconsistency() before relying on the
 * rest.
 */
#include "ai/InformationSet.h"

#include "rules/CardNumbers.h"
#include "rules/PlayRules.h"

#include <stdexcept>

namespace vantor::ai {

InformationSet::InformationSet(int seat, int trumpCaller, int trump)
    : seat_(seat == 2 ? 2 : 1), trumpCaller_(trumpCaller), trump_(trump) {}

std::size_t InformationSet::slot(int cardNumber) {
    if (cardNumber < 1 || cardNumber > 15) throw std::out_of_range("no card number " + std::to_string(cardNumber));
    return static_cast<std::size_t>(cardNumber - 1);
}

void InformationSet::setOwnSlot(int cardNumber, SlotView view) { own_[slot(cardNumber)] = view; }
void InformationSet::setOtherSlot(int cardNumber, SlotView view) { other_[slot(cardNumber)] = view; }
SlotView InformationSet::ownSlot(int cardNumber) const { return own_[slot(cardNumber)]; }
SlotView InformationSet::otherSlot(int cardNumber) const { return other_[slot(cardNumber)]; }

// Leader is 1 or 2, so 3 - leader is the other one. Neither the slots nor trickCard_ are cleared
// here: a card still standing there after its trick is recorded makes inconsistency() report a
// card twice.
void InformationSet::addTrick(int leader, CardValue lead, CardValue follow, int leadNumber, int followNumber) {
    const int follower = 3 - leader;
    history_.push_back({leader, lead, follow, leadNumber, followNumber});
    const int leadBit = cardBit(lead);
    const int followBit = cardBit(follow);
    if (leadBit >= 0) played_ |= CardMask{1} << leadBit;
    if (followBit >= 0) played_ |= CardMask{1} << followBit;
    // With suit 3 led and suit 1 played, bit 3 (value 8) is set for the follower. The mark holds
    // for its hand from then on, but a closed card still covered at that moment may be of the
    // suit.
    if (follow.suite != lead.suite && lead.suite >= 1 && lead.suite <= 4)
        voids_[index(follower)] |= 1u << lead.suite;
    const bool leaderWins = rules::trickWinner(lead, follow, trump_) == rules::TrickSide::Leader;
    ++tricks_[index(leaderWins ? leader : follower)];
}

// The seat's own face-down cards count as unseen too. A card noted in two places simply counts as
// seen here; finding that is left to inconsistency().
CardMask InformationSet::unseenCards() const {
    CardMask seen = played_;
    if (const int b = cardBit(trickCard_); b >= 0) seen |= CardMask{1} << b;
    for (const auto* row : {&own_, &other_})
        for (const SlotView& v : *row)
            if (v.isShown())
                if (const int b = cardBit(v.card()); b >= 0) seen |= CardMask{1} << b;
    return kAllCards & ~seen;
}

namespace {

// Numbers 1 to 5 are the hand, 6 to 10 the closed row and 11 to 15 the open row; empty slots are
// not listed.
std::vector<int> hiddenIn(const std::array<SlotView, 15>& row, int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n)
        if (row[static_cast<std::size_t>(n - 1)].isHidden()) out.push_back(n);
    return out;
}

}  // namespace

std::vector<int> InformationSet::hiddenOtherHand() const { return hiddenIn(other_, 1, 5); }
std::vector<int> InformationSet::hiddenOtherClosed() const { return hiddenIn(other_, 6, 10); }
std::vector<int> InformationSet::hiddenOwnClosed() const { return hiddenIn(own_, 6, 10); }
std::vector<int> InformationSet::hiddenOtherOpen() const { return hiddenIn(other_, 11, 15); }
std::vector<int> InformationSet::hiddenOwnOpen() const { return hiddenIn(own_, 11, 15); }

std::vector<int> InformationSet::legalCards() const {
    // The seat has already played to this trick: it is not its turn.
    if (trickLeader_ == seat_ && cardBit(trickCard_) >= 0) return {};
    // Face-down cards are added as well, marked as not shown; just the empty slots stay out.
    rules::HeldCards held;
    for (int n = 1; n <= rules::kCardsEach; ++n)
        if (const SlotView v = own_[slot(n)]; !v.isEmpty()) held.add(n, v.card(), v.isShown());
    return held.legal(cardToFollow().suite);
}

std::string InformationSet::inconsistency() const {
    CardMask seen = played_;
    // Checks and marks in one step, so each card is held against the played ones and those noted
    // before it.
    auto note = [&](CardValue c, const char* where) -> std::string {
        const int b = cardBit(c);
        if (b < 0) return std::string("a card that is not in the deck ") + where;
        if (seen & (CardMask{1} << b)) return std::string("a card twice ") + where;
        seen |= CardMask{1} << b;
        return {};
    };
    if (cardBit(trickCard_) >= 0)
        if (auto e = note(trickCard_, "in the trick"); !e.empty()) return e;
    // The open rows are face down only until the first card is played.
    const bool playBegun = played_ != 0 || cardBit(trickCard_) >= 0;
    int hidden = 0;
    int ownCards = 0;
    int otherCards = 0;
    for (int side = 0; side < 2; ++side) {
        const auto& row = side == 0 ? own_ : other_;
        for (int n = 1; n <= 15; ++n) {
            const SlotView v = row[static_cast<std::size_t>(n - 1)];
            if (v.isEmpty()) continue;
            (side == 0 ? ownCards : otherCards) += 1;
            if (v.isHidden()) {
                ++hidden;
                if (side == 0 && rules::isHandCard(n)) return "a hidden card in the seat's own hand";
                if (rules::isOpenCard(n) && playBegun) return "a hidden open card once play has begun";
                continue;
            }
            if (auto e = note(v.card(), side == 0 ? "in the seat's rows" : "in the other rows"); !e.empty()) return e;
        }
        // A closed card turns face up only once the open card on it is gone.
        for (int n = 6; n <= 10; ++n)
            if (row[slot(n)].isShown() && !row[slot(rules::openOver(n))].isEmpty())
                return "a face-up closed card under an open card";
    }
    // With 4 cards played, none in the trick and 18 shown, 8 are unseen and 8 slots must be
    // hidden. DealSampler counts on this to deal one unseen card to each hidden slot.
    if (countCards(kAllCards & ~seen) != hidden) return "the hidden slots do not match the unseen cards";
    // Both hold as many cards, but for the card the leader of this trick has
    // already played.
    int expectedOther = ownCards;
    // If the seat holds 9 cards, the other must hold 10 when the seat has led and 8 when the other
    // has.
    if (cardBit(trickCard_) >= 0) {
        if (trickLeader_ != seat_ && trickLeader_ != other()) return "a card in the trick that nobody led";
        expectedOther += trickLeader_ == seat_ ? 1 : -1;
    }
    if (otherCards != expectedOther) return "the two players hold different numbers of cards";
    if (ownCards + otherCards == 0) return "no card is left to play";
    return {};
}

}  // namespace vantor::ai
