#pragma once

#include "engine/Component.h"

namespace vantor {

// Holder of the game's small shared enumerations.
class Enums : public Component {
public:
    // Which of the three theme kinds is meant.
    enum class ThemeItem : int { CardFace = 0, CardBack = 1, Background = 2 };
};

}  // namespace vantor
