/*
 * Fills the CardValuesGroup on its own object with the fresh deck, shuffles it in place and deals
 * from the front. The group is the only record of what is left to deal.
 */
#include "cards/Dealer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "rules/Deck.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace vantor {

void Dealer::awake() { createDeck(); }

void Dealer::createDeck() {
    deck = gameObject().getComponent<CardValuesGroup>();
    if (!deck) {
        Log::error("Dealer on '" + gameObject().name() + "' has no CardValuesGroup to hold the deck");
        return;
    }
    constexpr auto fresh = rules::freshDeckOrder();
    // assign replaces any cards left over, so calling createDeck again starts from a full deck.
    deck->cardValues.assign(fresh.begin(), fresh.end());
    try {
        rules::singleCycleShuffle(deck->cardValues, [](int index) { return Random::Range(0, index); });
    } catch (const std::exception& e) {
        // A broken random source: the deck is still the 30 cards, only less shuffled.
        Log::error(std::string("Exception :") + e.what());
    }
}

CardValue Dealer::DealACard() {
    if (!hasCardValues()) throw std::out_of_range("DealACard: the deck is empty");
    const CardValue top = deck->cardValues.front();
    // The front card is the first match, so exactly that one goes; top is a copy and outlives the
    // erase.
    deck->removeCardValue(top);
    return top;
}

}  // namespace vantor
