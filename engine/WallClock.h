#pragma once

#include <cstdint>
#include <optional>

namespace vantor {

// A calendar date and time of day, local time.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Days since 1970-01-01 of this date (proleptic Gregorian), for counting
    // whole days between two dates.
    std::int64_t dayNumber() const;
    static DateTime fromDayNumber(std::int64_t days);
    bool operator==(const DateTime&) const = default;
};

// The wall clock: the date and time the daily features (wheel, quests, reward
// calendar) go by. Tests set it; otherwise it reads the system's local time.
// The engine's frame clock (Time) is separate: it measures game time.
class WallClock {
public:
    static DateTime now();
    // Fixes the clock at a date and time until cleared; advance() moves it.
    static void set(const DateTime& fixed);
    static void advanceSeconds(std::int64_t seconds);
    static void clear();
    static bool isFixed();
    // Seconds since the epoch of now(), local time treated as UTC; only
    // differences between two readings mean anything.
    static std::int64_t secondsNow();
};

}  // namespace vantor
