#pragma once

#include "cards/CardValue.h"
#include "cards/CardValuesGroup.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>

namespace vantor {

// Builds, shuffles and deals the 30-card deck kept in the CardValuesGroup on
// its own object. The top of the deck is index 0.
class Dealer : public Component {
public:
    Ptr<CardValuesGroup> deck;  // not owned

    // Empties the deck, refills it in fresh order and shuffles it.
    void createDeck();
    // The same as createDeck; the two-device match calls it before each deal.
    void Reset() { createDeck(); }

    bool hasCardValues() const { return deck && deck->hasCardValues(); }
    std::int32_t getCardValuesCount() const { return deck ? deck->getCardValuesCount() : 0; }

    // Takes the top card off the deck. An empty deck throws std::out_of_range
    // and is left as it is.
    CardValue DealACard();

protected:
    // A full shuffled deck exists before any match code runs.
    void awake() override;
};

}  // namespace vantor
