#pragma once

#include <array>

namespace vantor {

// The wheel's twelve sectors, where a spin that drew one of them stops, and
// what each stop pays. The wheel picture is drawn to agree with this table:
// a wheel turned to a landing angle shows that angle's prize at the pointer
// (-12 degrees shows 1000).
class WheelPrizeTable {
public:
    static constexpr int kSectors = 12;
    // What a stop that is not in the table pays.
    static constexpr int kOtherLandingCoins = 300;

    // The sector angles a spin draws from, in degrees: 30, 60, ... 360.
    static const std::array<float, kSectors>& sectorsAngles();

    // Where the spin that drew this sector angle stops: five full turns plus
    // the sector's angle, backwards, with a fixed offset of 12 degrees
    // (360 gives -2172).
    static float finalAngleFor(float sectorAngle);

    // The rest position after a stop: the final angle modulo 360, keeping its
    // sign (-2172 gives -12), from which the next spin starts.
    static float landingAngleOf(float finalAngle);

    // Coins for a landing angle in whole degrees (-12 pays 1000, -42 pays
    // 100, ...); any other angle pays kOtherLandingCoins.
    static int coinsAt(int landingAngle);

    WheelPrizeTable() = delete;
};

}  // namespace vantor
