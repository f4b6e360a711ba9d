#pragma once

#include <cstdint>

namespace vantor {

// What the bet slider offers a player with a given balance: from the
// smallest bet to the most he can stake (never more than the table's
// largest), in steps sized to that span so the track has a usable number of
// stops. Stop i is min + i x step; the last stop is max itself, so the most
// the player can afford is always one stop away even when it is not a whole
// number of steps.
struct BetRange {
    static constexpr std::int32_t kMinBet = 500;
    static constexpr std::int32_t kMaxBet = 50000;

    std::int32_t min = kMinBet;
    std::int32_t max = kMinBet;
    std::int32_t step = 100;
    // False below the smallest bet: nothing can be staked, the slider is off.
    bool playable = false;

    static BetRange forBalance(std::int64_t balance);

    // The slider's stops are 0 .. stops().
    int stops() const;
    std::int32_t betAt(int stop) const;
    // The stop at or just below a bet (a bet set by the fine step buttons
    // lies between stops).
    int stopFor(std::int64_t bet) const;

    bool operator==(const BetRange&) const = default;
};

}  // namespace vantor
