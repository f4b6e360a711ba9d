#pragma once

#include "engine/GameObject.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>

namespace vantor {

// Objects every card scene needs, built the same way everywhere.
class CardObjects {
public:
    static constexpr float kCardWidth = 80;
    static constexpr float kCardHeight = 116;

    // "CardSpriteHolder" holding every theme's card pictures, with the
    // "CardModel" object (tagged so) as its child: the holder wakes first, as
    // the model needs it.
    static std::unique_ptr<GameObject> makeCardServices();

    // "MoveObject": the scene's one MoveObject.
    static std::unique_ptr<GameObject> makeMoveObject();

    // A card slot: a Card (no card yet) and its picture, card-sized, at a
    // position relative to its parent.
    static std::unique_ptr<GameObject> makeCardSlot(const std::string& name, Vector3 position, bool faceUp);

    CardObjects() = delete;
};

}  // namespace vantor
