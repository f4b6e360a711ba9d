/*
 * Passes the chosen card face, card back and background straight through to the current engine's
 * settings store, keeping no copy; a getter gives 0 when nothing is stored, and neither direction
 * checks the range, so callers must bound the index.
 */
#include "profile/UserPrefs.h"

#include "cards/Constants.h"
#include "engine/Engine.h"

namespace vantor {

std::int32_t UserPrefs::CardFace() { return Engine::current().settings().getInt(Constants::cardFace, 0); }

void UserPrefs::setCardFace(std::int32_t value) {
    Engine::current().settings().setInt(Constants::cardFace, value);
}

std::int32_t UserPrefs::CardBack() { return Engine::current().settings().getInt(Constants::cardBack, 0); }

void UserPrefs::setCardBack(std::int32_t value) {
    Engine::current().settings().setInt(Constants::cardBack, value);
}

std::int32_t UserPrefs::Background() {
    return Engine::current().settings().getInt(Constants::background, 0);
}

void UserPrefs::setBackground(std::int32_t value) {
    Engine::current().settings().setInt(Constants::background, value);
}

}  // namespace vantor
