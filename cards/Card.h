#pragma once

#include "cards/CardValue.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace vantor {

// A card on the table: which card it shows and whether its face is up. The
// picture is the Image on the same object.
class Card : public Component {
public:
    CardValue cardValue{0, 0};  // (0, 0) until a card is dealt to it
    bool isFaceUp = false;

    // Puts getCardSprite() on the object's Image and shows it. Call it after
    // every change of cardValue or isFaceUp. A face-up card that is not in
    // the deck is logged and its picture left as it was.
    void viewCard();

    // The face of cardValue in the current theme when face up, else the back.
    // Finds the card model by its tag on every call, so the model of the
    // current scene is used. Throws std::out_of_range for the face of a card
    // that is not in the deck; null when the scene has no card model.
    SpritePtr getCardSprite() const;
};

}  // namespace vantor
