/*
 * Checks how coin amounts are written as text, both the grouping of digits and the choice between
 * singular and plural.
 */
#include "profile/CoinAmount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vantor {
namespace {

TEST(CoinAmountTest, GroupsDigitsByThousands) {
    // The smallest 64-bit value has no positive counterpart, so simply negating it would overflow;
    // -999 must gain no comma after its sign.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},
        {1000, "1,000"},    {9500, "9,500"},    {50000, "50,000"},
        {100000, "100,000"}, {1234567, "1,234,567"}, {-1200, "-1,200"},
        {-999, "-999"},     {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [coins, shown] : cases) EXPECT_EQ(CoinAmount::format(coins), shown) << coins;
}

TEST(CoinAmountTest, OneCoinIsSingular) {
    EXPECT_EQ(CoinAmount::withUnit(1), "1 coin");
    EXPECT_EQ(CoinAmount::withUnit(0), "0 coins");
    EXPECT_EQ(CoinAmount::withUnit(2500), "2,500 coins");
}

}  // namespace
}  // namespace vantor
