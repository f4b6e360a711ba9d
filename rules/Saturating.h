#pragma once

#include <cstdint>
#include <limits>

namespace vantor::rules {

// Coins and counters never wrap: a sum beyond the range stops at its end.
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t saturatingAdd(std::int32_t value, std::int64_t delta, std::int32_t lowest = 0,
                                     std::int32_t highest = kMaxCount) {
    // delta is bounded so the 64-bit sum itself cannot overflow.
    constexpr std::int64_t kSpan = std::int64_t{1} << 40;
    if (delta > kSpan) delta = kSpan;
    if (delta < -kSpan) delta = -kSpan;
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    if (sum < lowest) return lowest;
    if (sum > highest) return highest;
    return static_cast<std::int32_t>(sum);
}

}  // namespace vantor::rules
