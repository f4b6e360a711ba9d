#pragma once

#include "ai/Deal.h"
#include "ai/InformationSet.h"

#include <cstdint>
#include <random>

namespace vantor::ai {

// Deals the cards a seat cannot see into the slots it cannot see, each
// consistent deal equally likely: the other player's hand gets only suits it
// has not shown it lacks; the face-down closed cards (the other's and the
// seat's own) take the rest, since nobody has seen them, and so do open
// cards before the open rows turn.
class DealSampler {
public:
    explicit DealSampler(const InformationSet& view);

    // False when the view is not one of a real table (see
    // InformationSet::inconsistency); sample() then deals nothing.
    bool ok() const { return ok_; }
    Deal sample(std::mt19937_64& random) const;

    // The seat's own cards and the other's face-up ones, in place.
    const Deal& known() const { return known_; }
    // Cards still on the table, with the trick card left out.
    CardMask remaining() const { return remaining_; }

private:
    Deal known_;
    CardMask remaining_ = 0;
    std::vector<int> unseen_;          // card bits
    std::vector<int> otherHandSlots_;  // how many go to the other's hand
    std::vector<std::pair<int, int>> faceDownSlots_;  // (player index, card number) off the hand
    unsigned otherVoids_ = 0;
    int otherIndex_ = 1;
    bool ok_ = false;
};

}  // namespace vantor::ai
