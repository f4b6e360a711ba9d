#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class Button;
class Image;
class Text;

// The daily reward calendar: one reward per day of play, claimed from the
// calendar window.
//
// A day of play is a calendar day (local time, from WallClock) on which the
// player collects his reward. The first one pays day 1 of the calendar, each
// later one the next day: days without play are skipped, not lost, and the
// calendar goes on where it stopped. After its last day it starts again at
// day 1. One claim per calendar day: the day's reward can be claimed from
// the first moment of the day until midnight, once; unclaimed, it waits for
// the next day of play. A date is claimable only when it is later than the
// latest date claimed, so a clock set back (or a time-zone change) pays
// nothing until the calendar passes that date again; it is logged.
//
// Stored in the settings store, under keys of its own:
//   "calendar.state"     {"day":N,"claimedAt":"YYYY-MM-DD HH:MM:SS"}: the
//                        calendar day last claimed (0 for none) and when
//   "calendar.lastDate"  "YYYY-MM-DD": the date of the last claim, kept apart
//                        from the state so that a damaged state, which sends
//                        the calendar back to day 1, cannot pay that date twice
//
// It initialises on its first frame: it reads the stored state and raises
// onInitialized with the error flag (set when it has no rewards to give).
// Listeners added before then (in awake) hear it.
class DailyRewardCalendar : public Component {
public:
    struct Reward {
        std::int32_t amount = 0;  // paid in `unit`; 0 for a prize that is only its name
        std::string unit;         // the word for coins, or the prize's name
        std::string picture;      // sprite name
    };

    // One day's tile of the window; any part may be missing.
    struct DayView {
        Ptr<Image> frame;             // tinted: ready, claimed or still to come
        Ptr<Image> picture;           // the reward's picture
        Ptr<Text> amount;             // the amount, or the unit when there is none
        Ptr<GameObject> claimedMark;  // shown on the days of this round already claimed
    };

    static constexpr const char* kStateKey = "calendar.state";
    static constexpr const char* kLastDateKey = "calendar.lastDate";

    // Day 1 first.
    std::vector<Reward> rewards;
    // How a tile writes its amount ("1,500" from the profile's grouping);
    // plain digits when unset.
    std::function<std::string(std::int32_t)> amountText;
    // Shown by the game even when nothing can be claimed.
    bool keepOpen = false;

    Event<bool> onInitialized;  // true: failed, the calendar gives nothing
    Event<int> onClaimed;       // the calendar day just claimed, from 1

    // The window, refreshed by refresh(); dayViews[0] shows day 1.
    std::vector<DayView> dayViews;
    Ptr<Button> claimButton;  // clickable while a reward is ready
    Ptr<Text> statusText;

    bool initialized() const { return initialized_; }
    int dayCount() const { return static_cast<int>(rewards.size()); }
    // The reward of a calendar day (from 1); null outside the calendar.
    const Reward* reward(int day) const;
    // The calendar day whose reward can be claimed now, 0 when none can.
    int availableDay() const;
    // The calendar day last claimed, 0 before the first claim.
    int lastClaimedDay() const { return lastClaimedDay_; }

    // Claims the available day: stores it, refreshes the window and raises
    // onClaimed. Returns the day, or 0 (nothing raised) when none is ready.
    int claimPrize();

    // Brings the window's tiles, button and status text up to date.
    void refresh();

protected:
    void start() override;
    // A window left open over midnight shows the new day's reward.
    void update() override;

private:
    void loadState();
    void storeState(const std::string& claimedAt);
    // The latest date a claim was made on, as a day number.
    std::optional<std::int64_t> latestClaimDate() const;

    bool initialized_ = false;
    int lastClaimedDay_ = 0;
    std::optional<std::int64_t> stateDate_;  // date of the state's claim, as a day number
    std::optional<std::int64_t> lastDate_;   // "calendar.lastDate", as a day number
    std::int64_t shownDate_ = 0;             // the date refresh() last showed
};

}  // namespace vantor
