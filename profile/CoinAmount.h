#pragma once

#include <cstdint>
#include <string>

namespace vantor {

// A number of coins as the screens show it: digits in groups of three,
// "9,500", "-1,200". Stored values and log lines keep plain digits.
class CoinAmount {
public:
    static std::string format(std::int64_t coins);
    // "1 coin", "9,500 coins".
    static std::string withUnit(std::int64_t coins);
    // What one rewarded video pays, as the offers say it: "1,000 coins".
    static std::string videoReward();

    CoinAmount() = delete;
};

}  // namespace vantor
