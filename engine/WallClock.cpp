/*
 * Supplies the current local date and time, from the system or from a fixed value, and converts
 * between calendar fields and day or second counts. Both sources meet in secondsNow(), and now()
 * turns its count back into fields.
 */
#include "engine/WallClock.h"

#include "engine/StaticRegistry.h"

#include <ctime>

namespace vantor {

namespace {

std::optional<std::int64_t> g_fixedSeconds;  // seconds since the epoch, local time as UTC

// Howard Hinnant's days-from-civil, exact for the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last; January and February count with the
    // year before.
    y -= m <= 2;
    // C++ division truncates, so negative years are shifted to round down: year -1 falls in era
    // -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month becomes 0 for March up to 11 for February; adding -3 works through unsigned
    // wraparound.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, or the last day of a leap year would count
    // as the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    DateTime t;
    t.year = static_cast<int>(y + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    return t;
}

std::int64_t toSeconds(const DateTime& t) {
    return daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime fromSeconds(std::int64_t s) {
    // Rounds down, so that the rest is never negative: -1 becomes day -1 with 86399 seconds left,
    // which is 23:59:59.
    std::int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    std::int64_t rest = s - days * 86400;
    DateTime t = civilFromDays(days);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// Each application start reads the real clock again.
const bool kReset = StaticRegistry::add([] { g_fixedSeconds.reset(); });

}  // namespace

std::int64_t DateTime::dayNumber() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

DateTime DateTime::fromDayNumber(std::int64_t days) { return civilFromDays(days); }

DateTime WallClock::now() { return fromSeconds(secondsNow()); }

std::int64_t WallClock::secondsNow() {
    if (g_fixedSeconds) return *g_fixedSeconds;
    std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return toSeconds(t);
}

void WallClock::set(const DateTime& fixed) { g_fixedSeconds = toSeconds(fixed); }

// Also fixes a clock that was running: it stops at the current reading plus the given seconds.
void WallClock::advanceSeconds(std::int64_t seconds) {
    g_fixedSeconds = secondsNow() + seconds;
}

void WallClock::clear() { g_fixedSeconds.reset(); }

bool WallClock::isFixed() { return g_fixedSeconds.has_value(); }

}  // namespace vantor
