#pragma once

#include "cards/CardValue.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace vantor {

// Names of the card pictures. The front end draws them; the card model only
// needs the named sprites: face set s (0 to 5) card (suite, rank) is
// "face/<s>/<suite>-<rank>", card back b is "back/<b>".
class CardArt {
public:
    static constexpr int kFaceSets = 6;
    static constexpr int kBacks = 6;

    static std::string faceName(int set, CardValue card);
    static std::string backName(int back);

    static SpritePtr face(int set, CardValue card);
    static SpritePtr back(int back);

    // The 30 faces of one set in the deck's fresh order.
    static std::vector<SpritePtr> faceSet(int set);
    // One back per card-back theme.
    static std::vector<SpritePtr> backs();

    CardArt() = delete;
};

}  // namespace vantor
