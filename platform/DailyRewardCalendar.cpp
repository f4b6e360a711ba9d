/*
 * Works out from the saved claims and the wall clock's date which calendar day can be claimed,
 * records the claim and draws the day tiles. start() loads the saved state and opens the calendar;
 * until then availableDay() gives 0 and claimPrize() does nothing but log. The last claim's date
 * is stored twice, as a plain setting and inside a JSON state, and the later of the two decides,
 * so losing one doesn't allow a second claim on that date. update() redraws when the date has
 * moved on from the one last drawn.
 */
#include "platform/DailyRewardCalendar.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/WallClock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace vantor {

namespace {

// Tile colours: today's stands out, the taken ones recede.
constexpr Color kReadyTint = Color(0.16f, 0.52f, 0.3f, 1);
constexpr Color kClaimedTint = Color(0.12f, 0.14f, 0.17f, 1);
constexpr Color kComingTint = Color(0.2f, 0.24f, 0.3f, 1);

std::string dateText(const DateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// Must keep the 19-character shape parseDateTime() expects, or loadState() will take the saved
// claim for damaged.
std::string dateTimeText(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// "YYYY-MM-DD" as a day number; the date must exist (no 31 April).
std::optional<std::int64_t> parseDate(const std::string& text) {
    if (text.size() != 10) return std::nullopt;
    DateTime t;
    int used = 0;
    // %n gives the number of characters read: "2024-1-05x" has the right length but stops at 9, so
    // it is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &t.year, &t.month, &t.day, &used) != 3 || used != 10)
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return std::nullopt;
    const std::int64_t days = t.dayNumber();
    // 30 February passes the range check above, but comes back from its day number as a date in
    // March and is refused.
    const DateTime back = DateTime::fromDayNumber(days);
    if (back.year != t.year || back.month != t.month || back.day != t.day) return std::nullopt;
    return days;
}

// "YYYY-MM-DD HH:MM:SS": the date as a day number.
std::optional<std::int64_t> parseDateTime(const std::string& text) {
    const std::optional<std::int64_t> days = parseDate(text.substr(0, 10));
    if (!days || text.size() != 19) return std::nullopt;
    int hour = -1, minute = -1, second = -1, used = 0;
    // The nine characters are the space and HH:MM:SS. A space in a scanf format also matches
    // nothing or other white space, hence the separate check of text[10].
    if (std::sscanf(text.c_str() + 10, " %2d:%2d:%2d%n", &hour, &minute, &second, &used) != 3 || used != 9 ||
        text[10] != ' ')
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return days;
}

}  // namespace

const DailyRewardCalendar::Reward* DailyRewardCalendar::reward(int day) const {
    if (day < 1 || day > dayCount()) return nullptr;
    return &rewards[static_cast<std::size_t>(day - 1)];
}

void DailyRewardCalendar::start() {
    if (rewards.empty()) {
        Log::error("DailyRewardCalendar: no rewards to give; the calendar stays closed");
        // Listeners get true for a calendar that could not start and false for one that did.
        onInitialized.invoke(true);
        return;
    }
    loadState();
    // Set before availableDay() is asked, which answers 0 for a calendar that isn't initialised.
    initialized_ = true;
    const int day = availableDay();
    Log::info(day > 0 ? "DailyRewardCalendar: day " + std::to_string(day) + " of " + std::to_string(dayCount()) +
                            " is ready"
                      : std::string("DailyRewardCalendar: today's reward is already claimed"));
    onInitialized.invoke(false);
}

void DailyRewardCalendar::update() {
    if (initialized_ && WallClock::now().dayNumber() != shownDate_) refresh();
}

void DailyRewardCalendar::loadState() {
    SettingsStore& settings = Engine::current().settings();
    lastClaimedDay_ = 0;
    stateDate_.reset();
    lastDate_.reset();

    if (settings.hasKey(kLastDateKey)) {
        const std::string text = settings.readText(kLastDateKey, 32);
        lastDate_ = parseDate(text);
        if (!lastDate_) Log::error("DailyRewardCalendar: damaged last claim date \"" + text + "\"; ignored");
    }

    if (!settings.hasKey(kStateKey)) return;  // a new player
    const std::string text = settings.readText(kStateKey, 256);
    try {
        const nlohmann::json state = nlohmann::json::parse(text);
        if (!state.is_object()) throw std::runtime_error("not an object");
        const auto day = state.find("day");
        const auto claimedAt = state.find("claimedAt");
        if (day == state.end() || !day->is_number_integer()) throw std::runtime_error("no whole day number");
        if (claimedAt == state.end() || !claimedAt->is_string()) throw std::runtime_error("no claim time");
        const std::int64_t number = day->get<std::int64_t>();
        // A day equal to dayCount() is valid: the round is finished. A saved day 7 in a calendar
        // since cut to 5 days counts as damaged.
        if (number < 0 || number > dayCount())
            throw std::runtime_error("day " + std::to_string(number) + " outside a calendar of " +
                                     std::to_string(dayCount()) + " days");
        const std::string when = claimedAt->get<std::string>();
        if (number == 0 && !when.empty()) throw std::runtime_error("a claim time without a claimed day");
        if (number > 0) {
            stateDate_ = parseDateTime(when);
            if (!stateDate_) throw std::runtime_error("claim time \"" + when + "\" is not a date and time");
        }
        lastClaimedDay_ = static_cast<int>(number);
    } catch (const std::exception& e) {
        // Back to day 1; "calendar.lastDate" still keeps the last paid date
        // from being paid again.
        Log::error("DailyRewardCalendar: damaged state \"" + text + "\" (" + e.what() + "); starting again at day 1");
        // Cleared before storeState(), which writes this member; the damaged text is thereby
        // replaced by a valid day 0.
        lastClaimedDay_ = 0;
        stateDate_.reset();
        storeState("");
    }
}

// Saves lastClaimedDay_ as it stands, so callers set it first. An empty claimedAt belongs to day 0
// alone; loadState() rejects any other pairing.
void DailyRewardCalendar::storeState(const std::string& claimedAt) {
    nlohmann::json state;
    state["day"] = lastClaimedDay_;
    state["claimedAt"] = claimedAt;
    Engine::current().settings().setString(kStateKey, state.dump());
}

std::optional<std::int64_t> DailyRewardCalendar::latestClaimDate() const {
    if (lastDate_ && stateDate_) return std::max(*lastDate_, *stateDate_);
    return lastDate_ ? lastDate_ : stateDate_;
}

// Only a date later than the latest claim opens a day, so a clock set back gives 0. Skipped dates
// cost nothing: after day 3 comes day 4 however long the gap. In a calendar of 7, day 7 is
// followed by day 1.
int DailyRewardCalendar::availableDay() const {
    if (!initialized_ || rewards.empty()) return 0;
    const std::optional<std::int64_t> latest = latestClaimDate();
    if (latest && WallClock::now().dayNumber() <= *latest) return 0;
    return lastClaimedDay_ >= dayCount() ? 1 : lastClaimedDay_ + 1;
}

int DailyRewardCalendar::claimPrize() {
    const int day = availableDay();
    // One reading serves both stored dates, so they can't fall on different sides of midnight.
    const DateTime now = WallClock::now();
    if (day == 0) {
        const std::optional<std::int64_t> latest = latestClaimDate();
        if (initialized_ && latest && now.dayNumber() < *latest)
            Log::warning("DailyRewardCalendar: today, " + dateText(now) +
                         ", is before the latest claimed date; nothing to claim until a later date");
        else
            Log::info(initialized_ ? "DailyRewardCalendar: nothing to claim until tomorrow"
                                   : "DailyRewardCalendar: not initialised; nothing to claim");
        return 0;
    }
    // The date, the calendar day and what the listeners pay for it in one
    // commit: a kill leaves the day unclaimed and unpaid, or both.
    SettingsStore& settings = Engine::current().settings();
    settings.transaction([&] {
        settings.setString(kLastDateKey, dateText(now));
        lastDate_ = now.dayNumber();
        lastClaimedDay_ = day;
        stateDate_ = now.dayNumber();
        storeState(dateTimeText(now));
        Log::info("DailyRewardCalendar: day " + std::to_string(day) + " claimed");
        // The claim is already recorded here, so the tiles show it as taken, and a listener that
        // calls claimPrize() again gets 0.
        refresh();
        onClaimed.invoke(day);
    });
    return day;
}

void DailyRewardCalendar::refresh() {
    shownDate_ = WallClock::now().dayNumber();
    const int ready = availableDay();
    // A finished round shows all days claimed until the next day of play
    // starts the new one.
    const int claimedShown = ready == 1 ? 0 : lastClaimedDay_;

    for (std::size_t i = 0; i < dayViews.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        const DayView& view = dayViews[i];
        // Null when there are more views than rewards; such a tile loses its picture and its
        // amount text.
        const Reward* r = reward(day);
        if (view.picture) view.picture->sprite = r ? SpriteRegistry::get(r->picture) : nullptr;
        if (view.amount)
            view.amount->text = !r               ? ""
                                : r->amount <= 0 ? r->unit
                                : amountText     ? amountText(r->amount)
                                                 : std::to_string(r->amount);
        // With 7 days all claimed, ready is 0 and every tile shows as claimed; on the next date
        // ready is 1, claimedShown is 0 and days 2 to 7 are coming again.
        if (view.frame)
            view.frame->color = day == ready ? kReadyTint : day <= claimedShown ? kClaimedTint : kComingTint;
        if (GameObject* mark = view.claimedMark.get()) mark->setActive(day <= claimedShown);
    }
    if (claimButton) claimButton->interactable = ready > 0;
    if (Text* status = statusText.get()) {
        if (!initialized_) {
            status->text = "The daily reward is not available.";
        } else if (ready > 0) {
            status->text = "Day " + std::to_string(ready) + ": your reward is ready!";
        } else {
            // Repeats the wrap-around of availableDay(), which answers 0 here and so can't name
            // the coming day.
            const int next = lastClaimedDay_ >= dayCount() ? 1 : lastClaimedDay_ + 1;
            status->text = "Come back tomorrow for day " + std::to_string(next) + ".";
        }
    }
}

}  // namespace vantor
