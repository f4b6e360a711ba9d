/*
 * Checks which day of a reward calendar can be claimed on a given date, and what survives a
 * restart. The fixture keeps one engine, and so one settings store, for the whole test, while
 * start() replaces the calendar object and sets the clock; calling it repeatedly plays out a
 * series of app launches. Listeners record the initialised and claimed events of the latest launch
 * only. The damage tests overwrite one of the two stored keys and expect the other to prevent a
 * second payment.
 */
#include "platform/DailyRewardCalendar.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Days count from 1, so these are days 1 to 3. The last has amount 0 and counts as a reward all
// the same.
const std::vector<DailyRewardCalendar::Reward> kThreeDays = {
    {100, "Chips", "a"}, {200, "Chips", "b"}, {0, "Lucky Clover", "c"}};

class DailyRewardCalendarTest : public ::testing::Test {
protected:
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }

    // A calendar as the app starts it on that date: a fresh object reading
    // the stored state on its first frame. The previous one is gone.
    DailyRewardCalendar& start(const DateTime& when, std::vector<DailyRewardCalendar::Reward> rewards = kThreeDays) {
        WallClock::set(when);
        if (object_) engine_.destroy(object_.get());
        auto object = GameObject::create("Calendar");
        auto* calendar = object->addComponent<DailyRewardCalendar>();
        // Rewards and listeners go in before the first frame, because that frame initialises the
        // calendar and raises onInitialized. Both records are cleared first, so they hold nothing
        // from the previous launch.
        calendar->rewards = std::move(rewards);
        initialised_.clear();
        claimed_.clear();
        calendar->onInitialized.addListener([this](bool error) { initialised_.push_back(error); });
        calendar->onClaimed.addListener([this](int day) { claimed_.push_back(day); });
        // Only ownership moves to the engine; the object stays where it is, so the calendar
        // pointer is still good for the return.
        object_ = engine_.addRoot(std::move(object));
        engine_.frame(0.02f);
        return *calendar;
    }

    SettingsStore& settings() { return engine_.settings(); }

    Engine engine_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Ptr<GameObject> object_;
    std::vector<bool> initialised_;
    std::vector<int> claimed_;
};

TEST_F(DailyRewardCalendarTest, InitialisesOnceWithTheErrorFlagSetOnlyWithoutRewards) {
    DailyRewardCalendar& ready = start({2024, 3, 1, 10, 0, 0});
    EXPECT_EQ(initialised_, std::vector<bool>{false});
    EXPECT_TRUE(ready.initialized());
    EXPECT_EQ(ready.availableDay(), 1);
    ASSERT_NE(ready.reward(3), nullptr);
    EXPECT_EQ(ready.reward(3)->unit, "Lucky Clover");
    EXPECT_EQ(ready.reward(0), nullptr);
    EXPECT_EQ(ready.reward(4), nullptr);

    // With no rewards the event still comes, with its flag true, and a claim returns 0 and raises
    // nothing.
    DailyRewardCalendar& broken = start({2024, 3, 1, 10, 0, 0}, {});
    EXPECT_EQ(initialised_, std::vector<bool>{true});
    EXPECT_EQ(broken.availableDay(), 0);
    EXPECT_EQ(broken.claimPrize(), 0);
    EXPECT_TRUE(claimed_.empty());
}

TEST_F(DailyRewardCalendarTest, EachDayOfPlayPaysTheNextDayOnceMissedDaysAreNotLostAndTheRoundRestarts) {
    struct Step {
        DateTime when;
        int available;  // and so claimed
    };
    const Step steps[] = {
        {{2024, 3, 1, 10, 0, 0}, 1},
        {{2024, 3, 1, 23, 59, 59}, 0},  // one claim per calendar day
        {{2024, 3, 2, 0, 0, 0}, 2},
        {{2024, 3, 7, 18, 0, 0}, 3},  // four days missed: the calendar goes on
        {{2024, 3, 8, 9, 0, 0}, 1},   // after its last day it starts again
        {{2024, 2, 20, 9, 0, 0}, 0},  // a clock set back pays nothing
        {{2024, 3, 8, 22, 0, 0}, 0},  // nor does the latest claimed date again
        {{2024, 3, 9, 9, 0, 0}, 2},   // the next later date goes on
    };
    // The steps share stored state, so their order matters. The claim on 3/7 takes day 3, 3/8
    // wraps to day 1, and the two refused launches after it must leave that position alone for 3/9
    // to give day 2.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.when.month) + "/" + std::to_string(s.when.day));
        DailyRewardCalendar& calendar = start(s.when);
        EXPECT_EQ(calendar.availableDay(), s.available);
        EXPECT_EQ(calendar.claimPrize(), s.available);
        EXPECT_EQ(claimed_, s.available ? std::vector<int>{s.available} : std::vector<int>{});
        // Holds in both kinds of step: either the claim has just used up the date, or there was
        // nothing to claim.
        EXPECT_EQ(calendar.availableDay(), 0);
    }
}

TEST_F(DailyRewardCalendarTest, ClaimingTwiceOnOneDayRaisesOneClaimAndMidnightOpensTheNext) {
    DailyRewardCalendar& calendar = start({2024, 3, 1, 23, 59, 0});
    EXPECT_EQ(calendar.claimPrize(), 1);
    EXPECT_EQ(calendar.claimPrize(), 0);
    EXPECT_EQ(claimed_, std::vector<int>{1});
    EXPECT_EQ(calendar.lastClaimedDay(), 1);

    // The same calendar, left running past midnight.
    WallClock::advanceSeconds(60);
    // 23:59:00 plus 60 seconds is 00:00:00 on March 2. No frame is stepped and no object is made,
    // so the calendar has to look at the clock when asked.
    EXPECT_EQ(calendar.availableDay(), 2);
    EXPECT_EQ(calendar.claimPrize(), 2);
    EXPECT_EQ(claimed_, (std::vector<int>{1, 2}));
}

TEST_F(DailyRewardCalendarTest, DamagedStateIsLoggedAndRestartsAtDayOneWithoutPayingTheClaimedDateAgain) {
    // The texts run from unparsable to well-formed but impossible: a day given as a string or a
    // fraction, a day out of range, a date that does not exist, and a day and date that do not fit
    // together.
    const std::string damaged[] = {
        "not json",
        R"(["day",2])",
        R"({"day":"2","claimedAt":"2024-03-02 10:00:00"})",
        R"({"day":2.5,"claimedAt":"2024-03-02 10:00:00"})",
        R"({"day":9,"claimedAt":"2024-03-02 10:00:00"})",  // beyond a calendar of three days
        R"({"day":-1,"claimedAt":""})",
        R"({"day":2,"claimedAt":"yesterday"})",
        R"({"day":2,"claimedAt":"2024-02-30 10:00:00"})",
        R"({"day":2})",
        R"({"day":0,"claimedAt":"2024-03-02 10:00:00"})",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Each text starts from an empty store, then days 1 and 2 are claimed properly so that a
        // last claim date is on record.
        settings().deleteAll();
        start({2024, 3, 1, 10, 0, 0}).claimPrize();
        start({2024, 3, 2, 10, 0, 0}).claimPrize();
        ASSERT_EQ(claimed_, std::vector<int>{2});
        // Only the state key is overwritten. The last claim date under its own key stays, and is
        // what still blocks March 2 below.
        settings().setString(DailyRewardCalendar::kStateKey, text);
        log_->clear();

        DailyRewardCalendar& sameDate = start({2024, 3, 2, 21, 0, 0});
        EXPECT_TRUE(log_->contains(LogLevel::Error, "damaged state"));
        // Damaged state is not an initialisation error: the flag is true only when there are no
        // rewards.
        EXPECT_EQ(initialised_, std::vector<bool>{false});
        EXPECT_EQ(sameDate.availableDay(), 0);
        EXPECT_EQ(sameDate.claimPrize(), 0);
        EXPECT_TRUE(claimed_.empty());

        DailyRewardCalendar& nextDate = start({2024, 3, 3, 9, 0, 0});
        // The log was not cleared between the two launches, so a count of 1 shows that the second
        // found nothing left to complain about.
        EXPECT_EQ(log_->count(LogLevel::Error, "damaged state"), 1u);  // repaired once
        // Day 1 and not day 3: the position in the round was lost with the state.
        EXPECT_EQ(nextDate.claimPrize(), 1);
        EXPECT_EQ(claimed_, std::vector<int>{1});
    }
}

TEST_F(DailyRewardCalendarTest, DamagedLastDateIsLoggedAndTheStateStillGuardsItsDate) {
    start({2024, 3, 1, 10, 0, 0}).claimPrize();
    // The reverse case: the state is intact and the separate date has a month 13.
    settings().setString(DailyRewardCalendar::kLastDateKey, "2024-13-01");

    EXPECT_EQ(start({2024, 3, 1, 20, 0, 0}).availableDay(), 0);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "damaged last claim date \"2024-13-01\""));
    // The position comes from the intact state, so the round goes on with day 2 and does not
    // restart.
    EXPECT_EQ(start({2024, 3, 2, 8, 0, 0}).claimPrize(), 2);
}

}  // namespace
}  // namespace vantor
