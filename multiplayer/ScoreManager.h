#pragma once

#include "engine/Component.h"

namespace vantor {

// On the end-of-game panel of the two-device match: each time the panel is
// shown, the score card makes the row of the game just finished.
class ScoreManager : public Component {
protected:
    void onEnable() override;
};

}  // namespace vantor
