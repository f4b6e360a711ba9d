#include "cards/UserPrefs.h"

#include "cards/Constants.h"
#include "engine/Engine.h"

#include <limits>
#include <string_view>

namespace vantor {

namespace {
// A chosen index is never negative; one beyond its list is the reader's to
// handle (ThemeManager logs it, the sprites fall back).
std::int32_t chosenIndex(std::string_view key) {
    return Engine::current().settings().readInt(key, 0, std::numeric_limits<std::int32_t>::max(), 0);
}
}  // namespace

std::int32_t UserPrefs::CardFace() { return chosenIndex(Constants::cardFace); }

void UserPrefs::setCardFace(std::int32_t value) {
    Engine::current().settings().setInt(Constants::cardFace, value);
}

std::int32_t UserPrefs::CardBack() { return chosenIndex(Constants::cardBack); }

void UserPrefs::setCardBack(std::int32_t value) {
    Engine::current().settings().setInt(Constants::cardBack, value);
}

std::int32_t UserPrefs::Background() {
    return chosenIndex(Constants::background);
}

void UserPrefs::setBackground(std::int32_t value) {
    Engine::current().settings().setInt(Constants::background, value);
}

}  // namespace vantor
