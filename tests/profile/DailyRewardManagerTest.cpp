/*
 * Opens a small menu in a headless engine at a chosen date and checks when the daily reward window
 * appears, what a claim pays and shows, and how the gift icon toggles it. A test prepares the
 * stored settings and, if needed, configure_, then calls openMenu, lets simulated seconds pass and
 * acts through object paths or the manager's handlers. Results are read back from labels, the coin
 * balance and the counter stored under "102". Settings outlast a scene, so the looping tests clear
 * them before each case.
 */
#include "profile/DailyRewardManager.h"
#include "profile/CoinAmount.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "platform/DailyRewardCalendar.h"
#include "profile/AchievementRecord.h"
#include "profile/UserProfileManager.h"
#include "scenes/DailyRewardWindow.h"
#include "tests/profile/ProfileScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Both prefixes end in a slash, so a child's path is appended as it stands. The prize box lies
// beside the calendar's box, not inside it.
constexpr const char* kBox = "DailyReward/DailyRewardWindow/DailyRewardBox/";
constexpr const char* kPrize = "DailyReward/DailyRewardWindow/DailyRewardPrize/PrizeBox/";

// A menu reduced to the profile and the daily reward, of a returning player
// (on the very first start the window does not open by itself: MenuPanelsTest).
class DailyRewardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        // The builder runs on every loadScene, so calendar_ moves to the new scene's calendar and
        // configure_ is applied to it before openMenu returns.
        d_.registerScene("Menu", [this](Scene& scene) {
            profile_.build(scene);
            GameObject* root = scene.add(DailyRewardWindow::build());
            calendar_ = root->getComponent<DailyRewardCalendar>();
            if (configure_) configure_(*calendar_);
        });
    }
    void TearDown() override { Log::removeSink(log_); }

    // The clock and the launch flag are set before the load, so the menu starts with them in
    // place. Coins and counter are set after it and replace whatever the load left: each opening
    // begins with 1000 coins and no counted claims.
    void openMenu(const DateTime& when) {
        WallClock::set(when);
        settings().setInt("isFirstGameLaunch", 1);
        ASSERT_TRUE(d_.loadScene("Menu"));
        UserProfileManager::setCoins(1000);
        // The quest counter of a claim, from nothing.
        settings().setString("102", AchievementRecord{0, false}.toText());
    }

    bool windowShown() { return d_.find("DailyReward/DailyRewardWindow") != nullptr; }
    SettingsStore& settings() { return d_.engine().settings(); }
    int claimsCounted() { return AchievementRecord::parse(settings().getString("102")).progress; }

    HeadlessDriver d_;
    testsupport::ProfileScene profile_;
    DailyRewardCalendar* calendar_ = nullptr;
    // Must be set before openMenu; it stays in force for later loads until replaced.
    std::function<void(DailyRewardCalendar&)> configure_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(DailyRewardManagerTest, WindowOpensThreeSecondsAfterTheCalendarIsReadyAndLetsMoreGamesStart) {
    struct Case {
        const char* what;
        bool claimedToday;
        bool keepOpen;
        bool noRewards;
        bool shown;
        bool moreGames;
    };
    // The last case sets keepOpen as well, to show that an empty reward list wins over it: no
    // window opens and moreGamesMayStart stays false.
    const Case cases[] = {
        {"a reward is ready", false, false, false, true, true},
        {"nothing to claim", true, false, false, false, true},
        {"nothing to claim, kept open", true, true, false, true, true},
        {"the calendar failed", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().deleteAll();
        if (c.claimedToday) settings().setString(DailyRewardCalendar::kLastDateKey, "2024-04-10");
        configure_ = [c](DailyRewardCalendar& calendar) {
            calendar.keepOpen = c.keepOpen;
            if (c.noRewards) calendar.rewards.clear();
        };
        openMenu({2024, 4, 10, 12, 0, 0});
        EXPECT_FALSE(DailyRewardManager::moreGamesMayStart);  // each case clears it at its end

        // 2.9 s and then 0.2 s more bracket the three-second mark: nothing may have changed at
        // 2.9, and both results must stand at 3.1.
        d_.runSeconds(2.9);
        EXPECT_FALSE(windowShown());
        EXPECT_FALSE(DailyRewardManager::moreGamesMayStart);
        d_.runSeconds(0.2);
        EXPECT_EQ(windowShown(), c.shown);
        EXPECT_EQ(DailyRewardManager::moreGamesMayStart, c.moreGames);
        DailyRewardManager::moreGamesMayStart = false;
    }
}

TEST_F(DailyRewardManagerTest, ClaimShowsAndPaysTheDaysReward) {
    struct Case {
        std::int32_t amount;
        const char* unit;
        const char* tile;  // the day's tile
        const char* said;
        std::int32_t coins;
    };
    // The balance starts at 1000, so 500 gives 1500. An amount of 0 is a prize that is not coins:
    // the unit alone is shown, with no number, and the balance stays at 1000.
    const Case cases[] = {
        {500, "coins", "500", "You got 500 coins!", 1500},
        {1500, "coins", "1,500", "You got 1,500 coins!", 2500},
        {0, "Lucky Clover", "Lucky Clover", "You got Lucky Clover!", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        settings().deleteAll();
        configure_ = [c](DailyRewardCalendar& calendar) { calendar.rewards = {{c.amount, c.unit, "reward/test"}}; };
        openMenu({2024, 4, 10, 12, 0, 0});
        d_.runSeconds(3.1);
        ASSERT_TRUE(windowShown());
        EXPECT_EQ(d_.text(std::string(kBox) + "CalendarDays/Day1/Amount"), c.tile);

        ASSERT_TRUE(d_.click(std::string(kBox) + "ClaimButton"));
        EXPECT_EQ(d_.text(std::string(kPrize) + "PrizeText"), c.said);
        auto* picture = d_.findComponent<Image>(std::string(kPrize) + "PrizePicture");
        ASSERT_TRUE(picture && picture->sprite);
        EXPECT_EQ(picture->sprite->name, "reward/test");
        EXPECT_EQ(UserProfileManager::Coins(), c.coins);
        EXPECT_EQ(profile_.menuCoins->text, CoinAmount::format(c.coins));
        EXPECT_EQ(claimsCounted(), 1);
        EXPECT_TRUE(d_.find(std::string(kBox) + "CalendarDays/Day1/ClaimedMark"));

        ASSERT_TRUE(d_.click(std::string(kPrize) + "PrizeOkButton"));
        EXPECT_FALSE(d_.find(std::string(kPrize) + "PrizeText"));
    }
}

TEST_F(DailyRewardManagerTest, ClaimingTwiceOnOneDayPaysOnceButCountsEveryClaim) {
    openMenu({2024, 4, 10, 12, 0, 0});
    d_.runSeconds(3.1);
    auto* manager = d_.findComponent<DailyRewardManager>("DailyReward");
    ASSERT_TRUE(manager);

    ASSERT_TRUE(d_.click(std::string(kBox) + "ClaimButton"));
    const std::int32_t afterFirst = UserProfileManager::Coins();
    EXPECT_EQ(afterFirst, 1000 + DailyRewardWindow::rewards()[0].amount);
    EXPECT_FALSE(d_.clickable(std::string(kBox) + "ClaimButton"));
    EXPECT_EQ(d_.text(std::string(kBox) + "CalendarStatus"), "Come back tomorrow for day 2.");

    // The button is off by now, so the handler is called directly. The balance must not move, yet
    // the counter goes from 1 to 2: it counts claims, not payments.
    manager->OnClickClaim();
    EXPECT_EQ(UserProfileManager::Coins(), afterFirst);
    EXPECT_EQ(claimsCounted(), 2);

    // The window left open past midnight offers the next day.
    ASSERT_TRUE(d_.click(std::string(kPrize) + "PrizeOkButton"));
    // One step after midnight is enough for the button to come back, without reloading the menu;
    // the second entry of the reward list is then paid.
    WallClock::set({2024, 4, 11, 0, 0, 5});
    d_.step();
    ASSERT_TRUE(d_.click(std::string(kBox) + "ClaimButton"));
    EXPECT_EQ(UserProfileManager::Coins(), afterFirst + DailyRewardWindow::rewards()[1].amount);
}

TEST_F(DailyRewardManagerTest, GiftIconTogglesTheWindow) {
    // With today's reward taken the window does not open by itself, so it is still closed at 3.1 s
    // and the first press of the icon must be what opens it.
    settings().setString(DailyRewardCalendar::kLastDateKey, "2024-04-10");
    openMenu({2024, 4, 10, 12, 0, 0});
    d_.runSeconds(3.1);
    ASSERT_FALSE(windowShown());
    auto* manager = d_.findComponent<DailyRewardManager>("DailyReward");
    ASSERT_TRUE(manager);
    manager->OnClickGift();
    EXPECT_TRUE(windowShown());
    EXPECT_FALSE(d_.clickable(std::string(kBox) + "ClaimButton"));
    manager->OnClickGift();
    EXPECT_FALSE(windowShown());
}

}  // namespace
}  // namespace vantor
