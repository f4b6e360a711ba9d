#pragma once

#include "engine/Sprite.h"

#include <cstdint>
#include <string>

namespace vantor::AchievementSystem {

// One entry of the achievement board or of the daily quests: content, as an
// editor would hold it. The counter's progress lives in its stored record,
// not here.
struct Achievement {
    std::int32_t id = 0;  // counter id, also its settings key in decimal
    std::string name;
    std::string description;
    SpritePtr sprite;
    std::int32_t reward = 0;     // coins paid on claim
    std::int32_t condition = 0;  // the goal
    std::int32_t progress = 0;   // not read by the game
    bool isDone = false;         // set by a row that finds the goal reached
};

}  // namespace vantor::AchievementSystem
