#pragma once

#include "frontend/art/Canvas.h"

#include <array>
#include <string>
#include <utility>

namespace vantor::art {

// What an achievement or quest row shows for its counter.
enum class Medal { Cards, Trophy, Streak, Wheel, Gift, Star, Video };

// The pictures of the free-coins features: the achievement and quest icons
// (a glyph on a round medal, so they read on the dark rows) and the daily
// reward calendar's prizes (piles of chips that grow with the day, and a
// treasure chest for the last day), drawn on transparent ground.
class RewardArt {
public:
    static constexpr int kSize = 128;
    static constexpr int kChipLevels = 6;  // "reward/chips_1" .. "reward/chips_6"

    // Every medal with its sprite name, "achievement/<kind>".
    static const std::array<std::pair<const char*, Medal>, 7>& medals();
    // "reward/chips_<level>", level 1 to kChipLevels.
    static std::string chipsName(int level);
    static constexpr const char* kChestName = "reward/chest";

    static void drawMedal(Canvas& canvas, Medal medal);
    // A pile of chips: one small stack at level 1, up to three tall ones
    // with a chip lying in front at the top level.
    static void drawChips(Canvas& canvas, int level);
    static void drawChest(Canvas& canvas);

    RewardArt() = delete;
};

}  // namespace vantor::art
