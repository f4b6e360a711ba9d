#include "profile/WheelPrizeTable.h"

#include <cmath>

namespace vantor {

namespace {

constexpr float kFullTurns = 1800;  // five turns, so every spin looks like a spin
constexpr float kOffset = 12;       // keeps the pointer off the spokes between sectors

struct Landing {
    int angle;
    int coins;
};

// In sector order: the stop of sector 30 first, of sector 360 last.
constexpr Landing kLandings[WheelPrizeTable::kSectors] = {
    {-42, 100},  {-72, 300},  {-102, 700}, {-132, 100}, {-162, 200}, {-192, 900},
    {-222, 100}, {-252, 300}, {-282, 500}, {-312, 100}, {-342, 200}, {-12, 1000},
};

}  // namespace

const std::array<float, WheelPrizeTable::kSectors>& WheelPrizeTable::sectorsAngles() {
    static const std::array<float, kSectors> angles = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    return angles;
}

float WheelPrizeTable::finalAngleFor(float sectorAngle) { return -kOffset - (kFullTurns + sectorAngle); }

float WheelPrizeTable::landingAngleOf(float finalAngle) { return std::fmod(finalAngle, 360.0f); }

int WheelPrizeTable::coinsAt(int landingAngle) {
    for (const Landing& l : kLandings)
        if (l.angle == landingAngle) return l.coins;
    return kOtherLandingCoins;
}

}  // namespace vantor
