/*
 * Checks the day count from 1970 in both directions, and that a clock set by hand moves with
 * advanceSeconds and is no longer fixed once a new engine exists.
 */
#include "engine/Engine.h"
#include "engine/WallClock.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(WallClockTest, DayNumbersRoundTripAcrossMonthsYearsAndLeapDays) {
    struct Case {
        DateTime date;
        std::int64_t dayNumber;
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0},
        {{2000, 2, 29}, 11016},
        {{2024, 3, 1}, 19783},
        {{2026, 12, 31}, 20818},
        {{2027, 1, 1}, 20819},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.year * 10000 + c.date.month * 100 + c.date.day);
        EXPECT_EQ(c.date.dayNumber(), c.dayNumber);
        EXPECT_EQ(DateTime::fromDayNumber(c.dayNumber), c.date);
    }
}

TEST(WallClockTest, AFixedClockAdvancesOverMidnightAndANewEngineReadsTheRealClock) {
    {
        Engine engine;
        WallClock::set({2026, 12, 31, 23, 59, 30});
        // 23:59:30 plus 45 seconds is 15 seconds past midnight, so minute, hour, day, month and
        // year all carry over.
        WallClock::advanceSeconds(45);
        EXPECT_EQ(WallClock::now(), (DateTime{2027, 1, 1, 0, 0, 15}));
    }
    Engine fresh;
    EXPECT_FALSE(WallClock::isFixed());
}

}  // namespace
}  // namespace vantor
