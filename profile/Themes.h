#pragma once

#include "cards/Enums.h"
#include "engine/Sprite.h"

#include <cstdint>

namespace vantor {

// One item of the theme screen: a card-face set, a card back or a table
// background, free or for sale.
struct Themes {
    std::int32_t id = 0;  // equal to its position in its list
    Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;
    bool isBuyable = false;  // false: free
    std::int32_t price = 0;  // in coins
    SpritePtr sprite;        // the tile's picture
};

}  // namespace vantor
