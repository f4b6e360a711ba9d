#pragma once

#include "cards/CardValue.h"
#include "engine/Component.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vantor {

// An ordered list of cards on an object; the dealer's deck is one.
class CardValuesGroup : public Component {
public:
    std::vector<CardValue> cardValues;

    bool hasCardValues() const { return !cardValues.empty(); }
    std::int32_t getCardValuesCount() const { return static_cast<std::int32_t>(cardValues.size()); }

    // Walks the list from index 0 without copying it. The list must not
    // change while the walk is in progress.
    std::span<const CardValue> getCardValues() const { return cardValues; }

    void addCardValue(CardValue newcardValue);
    // Removes the first equal card; a card that is not there is ignored.
    void removeCardValue(CardValue cardValue);
};

}  // namespace vantor
