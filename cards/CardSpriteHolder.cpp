/*
 * Keeps the chosen themes in statics shared by every holder, while the picture lists belong to
 * each holder. Waking reloads the choices from the stored settings, and the getters pick from the
 * lists by whatever the statics hold at that moment. The lists start empty, so they must be filled
 * before a getter is used.
 */
#include "cards/CardSpriteHolder.h"

#include "cards/CardArt.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "cards/UserPrefs.h"

#include <string>

namespace vantor {

std::int32_t CardSpriteHolder::cardFace = 0;
std::int32_t CardSpriteHolder::cardBack = 0;
std::int32_t CardSpriteHolder::background = 0;
Ptr<CardSpriteHolder> CardSpriteHolder::instance;

namespace {
const bool registered = StaticRegistry::add([] {
    CardSpriteHolder::cardFace = 0;
    CardSpriteHolder::cardBack = 0;
    CardSpriteHolder::background = 0;
    CardSpriteHolder::instance = nullptr;
});
}  // namespace

// Overwrites all three choices, so one written only to the statics is lost when the next holder
// wakes.
void CardSpriteHolder::awake() {
    instance = this;
    cardFace = UserPrefs::CardFace();
    cardBack = UserPrefs::CardBack();
    background = UserPrefs::Background();
}

const std::vector<SpritePtr>& CardSpriteHolder::GetFaceSprite() const {
    // An unknown choice, such as 6 or -1, gets the first set without a log entry.
    switch (cardFace) {
        case 1: return CardFaceSprite_2;
        case 2: return CardFaceSprite_3;
        case 3: return CardFaceSprite_4;
        case 4: return CardFaceSprite_5;
        case 5: return CardFaceSprite_6;
        default: return CardFaceSprite_1;
    }
}

SpritePtr CardSpriteHolder::GetBackSprite() const {
    if (cardBack >= 0 && static_cast<std::size_t>(cardBack) < CardBackSprite.size())
        return CardBackSprite[static_cast<std::size_t>(cardBack)];
    Log::warning("Card back " + std::to_string(cardBack) + " has no picture (" +
                 std::to_string(CardBackSprite.size()) + " backs); the first back is used");
    return CardBackSprite.empty() ? nullptr : CardBackSprite.front();
}

void CardSpriteHolder::fillFromArt() {
    // The order must match GetFaceSprite: set 3 goes to CardFaceSprite_4, which cardFace 3
    // returns. A kFaceSets above six would run past this array.
    std::vector<SpritePtr>* sets[] = {&CardFaceSprite_1, &CardFaceSprite_2, &CardFaceSprite_3,
                                      &CardFaceSprite_4, &CardFaceSprite_5, &CardFaceSprite_6};
    for (int s = 0; s < CardArt::kFaceSets; ++s) *sets[s] = CardArt::faceSet(s);
    CardBackSprite = CardArt::backs();
}

}  // namespace vantor
