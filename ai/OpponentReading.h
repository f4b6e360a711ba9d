#pragma once

#include "ai/Deal.h"
#include "ai/InformationSet.h"
#include "rules/CardValue.h"

#include <functional>

namespace vantor::rules {
class TableState;
}

namespace vantor::ai {

// How likely a player was to play `played` at the table `before`: the
// other player's known rule, or a model of a person. The table is a
// sampled one, so the model must read only what that player could see.
using PlayModel = std::function<double(const rules::TableState& before, int player, CardValue played)>;

// Weighs a sampled deal by how well it explains the other player's plays so
// far: the table is rebuilt as it was dealt under the sample (every card
// played back to the slot it came from, which both players saw), the tricks
// are replayed, and before each of the other's cards the model says how
// likely that card was. Reads the view and the sample only, never a card
// the seat cannot see.
class OpponentReading {
public:
    // The product of the model's likelihoods; 1 when the view does not say
    // which slot each card came from, a tiny weight when the sample cannot
    // have given the plays at all.
    static double likelihood(const InformationSet& view, const Deal& sample, const PlayModel& model);

    OpponentReading() = delete;
};

}  // namespace vantor::ai
