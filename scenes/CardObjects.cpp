/*
 * Builds the objects that card scenes share and returns each as an owned tree, for the caller to
 * place. The picture holder and the card model come as one tree, so adding the holder brings the
 * model with it.
 */
#include "scenes/CardObjects.h"

#include "cards/Card.h"
#include "cards/CardModel.h"
#include "cards/CardSpriteHolder.h"
#include "engine/Image.h"
#include "motion/MoveObject.h"

namespace vantor {

std::unique_ptr<GameObject> CardObjects::makeCardServices() {
    auto holderObject = GameObject::create("CardSpriteHolder");
    // The pictures are loaded while the holder is still local, so a scene never receives it
    // unfilled.
    holderObject->addComponent<CardSpriteHolder>()->fillFromArt();
    auto modelObject = GameObject::create("CardModel");
    modelObject->setTag(std::string(CardModel::kTag));
    modelObject->addComponent<CardModel>();
    holderObject->addChild(std::move(modelObject));
    return holderObject;
}

std::unique_ptr<GameObject> CardObjects::makeMoveObject() {
    auto object = GameObject::create("MoveObject");
    object->addComponent<MoveObject>();
    return object;
}

std::unique_ptr<GameObject> CardObjects::makeCardSlot(const std::string& name, Vector3 position, bool faceUp) {
    auto slot = GameObject::create(name);
    slot->transform().localPosition = position;
    // The slot takes the shared card size explicitly, whatever the size of the picture shown
    // later.
    slot->transform().size = {kCardWidth, kCardHeight};
    slot->addComponent<Card>()->isFaceUp = faceUp;
    slot->addComponent<Image>();
    return slot;
}

}  // namespace vantor
