/*
 * Adds at the end and erases the first match, so the remaining cards keep their order.
 */
#include "cards/CardValuesGroup.h"

#include <algorithm>

namespace vantor {

void CardValuesGroup::addCardValue(CardValue newcardValue) { cardValues.push_back(newcardValue); }

void CardValuesGroup::removeCardValue(CardValue cardValue) {
    auto it = std::find(cardValues.begin(), cardValues.end(), cardValue);
    if (it != cardValues.end()) cardValues.erase(it);
}

}  // namespace vantor
