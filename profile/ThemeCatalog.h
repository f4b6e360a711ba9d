#pragma once

#include "cards/Enums.h"
#include "profile/Themes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantor {

// The items the theme screen offers, one list per kind, matching the
// generated artwork: the six card-face sets ("face/<set>/..."), the card
// backs ("back/<b>") and the table backgrounds ("background/<b>"). The
// first one or two of each kind are free; the rest cost more the further
// down the list.
class ThemeCatalog {
public:
    static const std::vector<Themes>& CardFaces();
    static const std::vector<Themes>& CardBacks();
    static const std::vector<Themes>& Backgrounds();
    // The list of a kind; an empty list for any other value.
    static const std::vector<Themes>& listOf(Enums::ThemeItem kind);

    // The stored-settings key of the chosen item of a kind ("card_Face",
    // "card_Back", "bg") and of the owned list ("CardFace", "CardBack",
    // "Background"); empty for any other value.
    static std::string_view selectionKey(Enums::ThemeItem kind);
    static std::string_view ownedKey(Enums::ThemeItem kind);

    ThemeCatalog() = delete;
};

}  // namespace vantor
