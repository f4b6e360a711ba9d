#pragma once

#include <cstdint>

namespace vantor {

// The three chosen themes as stored settings, read and written straight
// through (nothing is cached): the card-face set, the card back and the
// table background.
class UserPrefs {
public:
    static std::int32_t CardFace();
    static void setCardFace(std::int32_t value);
    static std::int32_t CardBack();
    static void setCardBack(std::int32_t value);
    static std::int32_t Background();
    static void setBackground(std::int32_t value);

    UserPrefs() = delete;
};

}  // namespace vantor
