#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <vector>

namespace vantor {

// The pictures of every card theme and which themes the player has chosen.
// One must exist whenever a CardModel is created.
class CardSpriteHolder : public Component {
public:
    // The six card-face themes, 30 faces each in the deck's fresh order.
    std::vector<SpritePtr> CardFaceSprite_1;
    std::vector<SpritePtr> CardFaceSprite_2;
    std::vector<SpritePtr> CardFaceSprite_3;
    std::vector<SpritePtr> CardFaceSprite_4;
    std::vector<SpritePtr> CardFaceSprite_5;
    std::vector<SpritePtr> CardFaceSprite_6;
    // One back per card-back theme.
    std::vector<SpritePtr> CardBackSprite;

    // The chosen themes. Read from the preferences when a holder is created;
    // the theme screen writes them directly when the player picks another.
    static std::int32_t cardFace;
    static std::int32_t cardBack;
    static std::int32_t background;
    static Ptr<CardSpriteHolder> instance;  // the holder created last

    // The faces of the chosen theme: 1 to 5 pick sets 2 to 6, anything else set 1.
    const std::vector<SpritePtr>& GetFaceSprite() const;
    // The chosen back. A choice without a picture is logged and the first back
    // is used; with no backs at all the result is null.
    SpritePtr GetBackSprite() const;

    // Fills every list with the named card pictures of CardArt; scene builders
    // call it before the scene wakes up.
    void fillFromArt();

protected:
    void awake() override;
};

}  // namespace vantor
