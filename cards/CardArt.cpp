/*
 * Builds sprite names from set, card and back numbers and looks them up in SpriteRegistry; faceSet
 * and backs repeat the single lookup for a whole theme.
 */
#include "cards/CardArt.h"

#include "engine/SpriteRegistry.h"
#include "rules/Deck.h"

namespace vantor {

std::string CardArt::faceName(int set, CardValue card) {
    // Set 0, suite 2, rank 7 gives "face/0/2-7".
    return "face/" + std::to_string(set) + "/" + std::to_string(card.suite) + "-" +
           std::to_string(card.rank);
}

std::string CardArt::backName(int back) { return "back/" + std::to_string(back); }

SpritePtr CardArt::face(int set, CardValue card) { return SpriteRegistry::get(faceName(set, card)); }

SpritePtr CardArt::back(int back) { return SpriteRegistry::get(backName(back)); }

std::vector<SpritePtr> CardArt::faceSet(int set) {
    std::vector<SpritePtr> out;
    out.reserve(rules::kDeckSize);
    // CardModel::getCardFace picks from such a list by rules::cardFaceIndex, so this order must be
    // kept.
    for (CardValue card : rules::freshDeckOrder()) out.push_back(face(set, card));
    return out;
}

std::vector<SpritePtr> CardArt::backs() {
    std::vector<SpritePtr> out;
    out.reserve(kBacks);
    for (int b = 0; b < kBacks; ++b) out.push_back(back(b));
    return out;
}

}  // namespace vantor
