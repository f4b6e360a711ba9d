#pragma once

#include "cards/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "profile/Themes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantor {

class Image;

// One tile of the theme screen. Its first child's image carries the
// selection highlight; ItemImage shows the item, PriceTag its price while it
// is for sale. The tile's button calls OnClick.
class ThemeItem : public Component {
public:
    Ptr<GameObject> PriceTag;  // holds a text with the price
    Ptr<Image> ItemImage;

    std::int32_t id = 0;
    Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;
    bool isBuyable = false;
    std::int32_t price = 0;
    SpritePtr sprite;

    // Takes the item's values and shows them: the picture, and the price tag
    // only while the item is for sale and not yet bought.
    void SetUp(const Themes& item);

    // Whether id is in the owned list of kind ti: the stored text (for
    // instance "2,5,") split at ",", every piece before the last read as a
    // number. Pieces that are not numbers are logged and skipped, and no
    // more pieces are read than the kind has items (IdList).
    static bool IsBought(std::int32_t id, Enums::ThemeItem ti);
    // The numbers IsBought reads from an owned-items text, in order, at most
    // `limit` pieces.
    static std::vector<std::int32_t> boughtIds(std::string_view ownedText, std::size_t limit = 64,
                                               std::string_view key = "owned items");

    // Free or bought: select it. For sale: open the buy pop-up.
    void OnClick();
};

}  // namespace vantor
