/*
 * Turns coin counts into display text with grouped digits, a sign and a unit.
 */
#include "profile/CoinAmount.h"

#include "cards/Constants.h"

namespace vantor {

std::string CoinAmount::format(std::int64_t coins) {
    // Through unsigned so the most negative value has a magnitude too.
    const bool negative = coins < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(coins) : static_cast<std::uint64_t>(coins);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits remains: for 9500, n is 4, so at i = 1
        // three are left and the result is "9,500".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string CoinAmount::withUnit(std::int64_t coins) {
    // Only 1 and -1 take the singular; 0 gives "0 coins".
    return format(coins) + (coins == 1 || coins == -1 ? " coin" : " coins");
}

std::string CoinAmount::videoReward() { return withUnit(Constants::AD_REWARD); }

}  // namespace vantor
