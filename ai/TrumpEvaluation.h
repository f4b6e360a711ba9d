#pragma once

#include "ai/CardSet.h"
#include "ai/InformationSet.h"

#include <array>
#include <cstddef>

namespace vantor::ai {

// The trump caller's choice from its five hand cards alone, the only cards
// it sees then: a linear value per option (each suit, and the automatic
// choice from the open row) over a few counts of the hand, with weights
// fitted offline (bench/trumpfit) and stored in TrumpEvaluation.cpp. The
// arena plays it as hard+learnedtrump; Hard itself keeps the search, which
// this rule has not yet been shown to beat.
class TrumpEvaluation {
public:
    // Per suit: bias; one to five trumps held (one each); trump ace, king,
    // queen, jack; side aces, side kings, side suits missing; an eight-card
    // suit; the trumps' ranks (each (rank - 6) / 8). The automatic choice
    // uses the mean of the four suits' counts.
    static constexpr std::size_t kFeatures = 15;
    using Features = std::array<double, kFeatures>;
    using Weights = std::array<Features, 2>;  // [0]: a suit, [1]: the automatic choice

    // The counts of option (1-4 a suit, 0 the automatic choice) for hand.
    static Features features(CardMask hand, int option);
    // The expected outcome of each option under weights; [0] automatic.
    static std::array<double, 5> scores(CardMask hand, const Weights& weights);
    static std::array<double, 5> scores(CardMask hand) { return scores(hand, weights()); }
    // The best option: 1-4, or 0 for the automatic choice.
    static int choose(CardMask hand, const Weights& weights);
    static int choose(CardMask hand) { return choose(hand, weights()); }
    // The seat's own hand cards in view (shown hand slots, nothing else).
    static CardMask handOf(const InformationSet& view);
    static int choose(const InformationSet& view) { return choose(handOf(view)); }

    // The stored weights.
    static const Weights& weights();

    TrumpEvaluation() = delete;
};

}  // namespace vantor::ai
