/*
 * Draws random full tables that fit what one seat knows. The constructor splits the view once into
 * cards with a known place, cards without one and the slots those can fill. sample() then copies
 * the known part and deals the rest at random, changing no member, so one sampler serves many
 * draws. An inconsistent view yields an empty deal.
 */
#include "ai/DealSampler.h"

#include <algorithm>

namespace vantor::ai {

DealSampler::DealSampler(const InformationSet& view) {
    // A consistent view has as many hidden slots as unseen cards, which sample() relies on to
    // place every card.
    ok_ = view.inconsistency().empty();
    if (!ok_) return;
    const int seatIndex = view.seat() - 1;
    otherIndex_ = 1 - seatIndex;
    known_.trump = view.trump();
    for (int n = 1; n <= 15; ++n) {
        if (const SlotView v = view.ownSlot(n); v.isShown())
            known_.rows[static_cast<std::size_t>(seatIndex)].put(n, cardBit(v.card()));
        if (const SlotView v = view.otherSlot(n); v.isShown())
            known_.rows[static_cast<std::size_t>(otherIndex_)].put(n, cardBit(v.card()));
    }
    for (CardMask m = view.unseenCards(); m; m &= m - 1) unseen_.push_back(lowestBit(m));
    otherHandSlots_ = view.hiddenOtherHand();
    for (int n : view.hiddenOtherClosed()) faceDownSlots_.emplace_back(otherIndex_, n);
    for (int n : view.hiddenOwnClosed()) faceDownSlots_.emplace_back(seatIndex, n);
    for (int n : view.hiddenOtherOpen()) faceDownSlots_.emplace_back(otherIndex_, n);
    for (int n : view.hiddenOwnOpen()) faceDownSlots_.emplace_back(seatIndex, n);
    otherVoids_ = view.voidSuits(view.other());
    remaining_ = known_.cards() | view.unseenCards();
}

Deal DealSampler::sample(std::mt19937_64& random) const {
    Deal deal = known_;
    if (!ok_) return deal;
    // Cards the other's hand may hold first, so a uniform pick among them
    // gives its hand; everything left is shuffled into the face-down slots.
    std::vector<int> cards = unseen_;
    auto allowed = [&](int b) { return (otherVoids_ & (1u << suitOfBit(b))) == 0; };
    const auto split = std::stable_partition(cards.begin(), cards.end(), allowed);
    const std::size_t nAllowed = static_cast<std::size_t>(split - cards.begin());
    const std::size_t handCount = otherHandSlots_.size();
    for (std::size_t i = 0; i < handCount && i < cards.size(); ++i) {
        // A partial shuffle among the allowed cards; should they run short
        // (never at a real table), among all of them.
        const std::size_t limit = nAllowed > i ? nAllowed : cards.size();
        // With 6 allowed cards and 3 hand slots the picks come from places 0 to 5, 1 to 5 and 2 to
        // 5, so no card is drawn twice and each set of 3 is equally likely.
        std::uniform_int_distribution<std::size_t> pick(i, limit - 1);
        std::swap(cards[i], cards[pick(random)]);
        deal.rows[static_cast<std::size_t>(otherIndex_)].hand |= CardMask{1} << cards[i];
    }
    // The allowed cards not picked mix with the suits the hand lacks, since a void in the hand
    // says nothing about face-down cards.
    std::shuffle(cards.begin() + static_cast<std::ptrdiff_t>(std::min(handCount, cards.size())), cards.end(), random);
    std::size_t next = handCount;
    for (const auto& [player, number] : faceDownSlots_) {
        if (next >= cards.size()) break;
        deal.rows[static_cast<std::size_t>(player)].put(number, cards[next++]);
    }
    return deal;
}

}  // namespace vantor::ai
