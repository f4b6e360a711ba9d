/*
 * Gives a card object its picture. viewCard gets the sprite from getCardSprite, which asks the
 * scene's CardModel for a face or the back, and puts it on the Image; the exception for an unknown
 * face ends in viewCard.
 */
#include "cards/Card.h"

#include "cards/CardModel.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <stdexcept>
#include <string>

namespace vantor {

SpritePtr Card::getCardSprite() const {
    GameObject* modelObject = Engine::current().findWithTag(CardModel::kTag);
    CardModel* model = modelObject ? modelObject->getComponent<CardModel>() : nullptr;
    if (!model) {
        Log::error("Card '" + gameObject().name() + "' found no CardModel tagged \"" +
                   std::string(CardModel::kTag) + "\" in the scene");
        return nullptr;
    }
    return isFaceUp ? model->getCardFace(cardValue.suite, cardValue.rank) : model->getCardBack();
}

void Card::viewCard() {
    Image* image = gameObject().getComponent<Image>();
    if (!image) {
        Log::error("Card '" + gameObject().name() + "' has no Image to show itself on");
        return;
    }
    try {
        // A throw leaves here before the assignment, so sprite and visibility both stay unchanged.
        // A null sprite from a missing model is still assigned, and the Image is shown.
        image->sprite = getCardSprite();
    } catch (const std::out_of_range& e) {
        Log::error(std::string("Exception :") + e.what());
        return;
    }
    image->setVisible(true);
}

}  // namespace vantor
