#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

#include <string_view>
#include <vector>

namespace vantor {

// Turns a card into the picture of the current theme. Lives on the card-model
// object of a card scene, which card objects find by its tag.
class CardModel : public Component {
public:
    static constexpr std::string_view kTag = "CardModel";  // tag of the card-model object

    static Ptr<CardModel> instance;  // the model created last

    std::vector<SpritePtr> cardFaces;  // 30, in the deck's fresh order
    SpritePtr cardBack;

    // The face of a deck card; any other value throws std::out_of_range.
    SpritePtr getCardFace(int suite, int rank) const;
    SpritePtr getCardBack() const { return cardBack; }

protected:
    // Takes the chosen face set and back from CardSpriteHolder::instance, so
    // a theme change shows from the next scene with a model on.
    void awake() override;
};

}  // namespace vantor
