/*
 * Holds one theme's pictures for card objects to ask for. awake takes them from the current
 * CardSpriteHolder, so the holder must have been set up and filled before; getCardFace then checks
 * the card and indexes the list.
 */
#include "cards/CardModel.h"

#include "cards/CardSpriteHolder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "rules/Deck.h"

#include <stdexcept>
#include <string>

namespace vantor {

Ptr<CardModel> CardModel::instance;

namespace {
const bool registered = StaticRegistry::add([] { CardModel::instance = nullptr; });

std::string describe(int suite, int rank) {
    return "(" + std::to_string(suite) + ", " + std::to_string(rank) + ")";
}
}  // namespace

void CardModel::awake() {
    instance = this;
    CardSpriteHolder* holder = CardSpriteHolder::instance.get();
    if (!holder) {
        Log::error("CardModel on '" + gameObject().name() +
                   "' was created without a CardSpriteHolder; it has no card pictures");
        return;
    }
    // The faces are copied, so a later change of the chosen theme leaves this model as it is.
    cardFaces = holder->GetFaceSprite();
    cardBack = holder->GetBackSprite();
}

SpritePtr CardModel::getCardFace(int suite, int rank) const {
    if (!rules::isDeckCard(suite, rank))
        throw std::out_of_range("no card face for " + describe(suite, rank) + ": not a card of the deck");
    const auto index = static_cast<std::size_t>(rules::cardFaceIndex(suite, rank));
    // Without a holder the list stays empty, and even a deck card throws here instead of reading
    // past the end.
    if (index >= cardFaces.size())
        throw std::out_of_range("no card face for " + describe(suite, rank) + ": the model holds " +
                                std::to_string(cardFaces.size()) + " faces");
    return cardFaces[index];
}

}  // namespace vantor
