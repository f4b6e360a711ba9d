// The free-coins panels placed in the real menu: every button reaches its
// panel on top of the menu, the wheel spins and pays (and a watched video
// gives one more spin), the daily reward window comes up by itself (not on
// the very first start), the
// day's quests show as rows, the counters count from the first game and the
// Trophies button is marked while something can be claimed.

#include "engine/GameObject.h"
#include "profile/CoinAmount.h"
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "engine/SettingsStore.h"
#include "engine/StaticRegistry.h"
#include "engine/WallClock.h"
#include "platform/DailyRewardCalendar.h"
#include "profile/AchievementCatalog.h"
#include "profile/AchievementRecord.h"
#include "profile/FortuneWheelManager.h"
#include "profile/QuestCatalog.h"
#include "profile/UserProfileManager.h"
#include "profile/WheelPrizeTable.h"
#include "services/AdManager.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The wheel's sector draws, in order. Nothing else in the menu is expected
// to draw while it is installed; any other draw gets its lower bound.
class WheelDraws final : public RandomSource {
public:
    std::deque<int> sectors;
    int range(int minInclusive, int maxExclusive) override {
        if (minInclusive != 0 || maxExclusive != WheelPrizeTable::kSectors || sectors.empty()) return minInclusive;
        const int s = sectors.front();
        sectors.pop_front();
        return s;
    }
    float value() override { return 0; }
};

constexpr DateTime kMarch5{2025, 3, 5, 10, 0, 0};

class MenuPanelsTest : public shelltest::ShellFixture {
protected:
    void TearDown() override {
        Random::setSource(nullptr);
        WallClock::clear();
        ShellFixture::TearDown();
    }

    SettingsStore& settings() { return engine().settings(); }
    std::int32_t coins() { return UserProfileManager::Coins(); }
};

TEST_F(MenuPanelsTest, EveryButtonOpensItsPanelOverTheMenuAndItsCloseButtonTakesItAway) {
    struct Case {
        const char* first;   // the add-chips button, or nothing for a shortcut on the menu
        const char* button;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"AddChipsButton", "DailyRewardButton", "DailyReward/DailyRewardWindow", "DailyRewardCloseButton"},
        {"AddChipsButton", "WheelButton", "FortuneWheel/SpinnerCanvas", "WheelCloseButton"},
        {"AddChipsButton", "AchievementButton", "AchievementBoard", "AchievementCloseButton"},
        {"AddChipsButton", "DailyQuestButton", "DailyQuestPanel", "DailyQuestCloseButton"},
        {nullptr, "GiftButton", "DailyReward/DailyRewardWindow", "DailyRewardCloseButton"},
        {nullptr, "WheelMenuButton", "FortuneWheel/SpinnerCanvas", "WheelCloseButton"},
        {nullptr, "ThemesButton", "ThemeCanvas/ThemeScreen", "ThemeCloseButton"},
        {nullptr, "TrophiesButton", "AchievementBoard", "AchievementCloseButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openMenu();
        ASSERT_FALSE(active(c.panel));
        if (c.first) {
            ASSERT_TRUE(d().click(c.first));
            ASSERT_TRUE(active("AddChipsCanvas"));
        }
        ASSERT_TRUE(d().click(c.button));
        d().step();
        EXPECT_TRUE(active(c.panel));
        EXPECT_FALSE(active("AddChipsCanvas"));
        // On top: nothing of the menu covers it, and the menu under it takes no click.
        EXPECT_TRUE(d().clickable(c.close)) << d().clickRefusal(c.close);
        EXPECT_FALSE(d().clickable("PlayButton"));

        ASSERT_TRUE(d().click(c.close));
        d().step();
        EXPECT_FALSE(active(c.panel));
        EXPECT_TRUE(d().clickable("PlayButton")) << d().clickRefusal("PlayButton");
    }
}

TEST_F(MenuPanelsTest, TheWheelSpinsFromTheMenuPaysAndAWatchedVideoGivesOneMoreSpin) {
    // Today's calendar reward is taken, so its window stays away from the wheel.
    settings().setString(DailyRewardCalendar::kLastDateKey, "2025-03-05");
    WallClock::set(kMarch5);
    openMenu();
    // The run's advert manager, with the house adverts behind it.
    engine().addRoot(AdManager::makeObject());
    const std::int32_t before = coins();
    ASSERT_TRUE(d().click("WheelMenuButton"));
    ASSERT_TRUE(d().clickable("SpinButton")) << d().clickRefusal("SpinButton");
    EXPECT_FALSE(active("SpinVideoButton"));

    auto draws = std::make_shared<WheelDraws>();
    draws->sectors = {11};  // the sector at 360: 1000 coins
    Random::setSource(draws);
    ASSERT_TRUE(d().click("SpinButton"));
    EXPECT_FALSE(d().clickable("SpinButton"));
    d().runSeconds(FortuneWheelManager::kSpinSeconds + 1);

    EXPECT_EQ(coins(), before + 1000);
    EXPECT_EQ(d().text("RewardedCoinText"), "1,000");
    EXPECT_EQ(d().text("MenuCoins"), CoinAmount::format(before + 1000));
    EXPECT_EQ(settings().getInt(FortuneWheelManager::LastDaySpin), 5);
    EXPECT_FALSE(d().clickable("SpinButton"));

    // The day's spin is used: the video offer plays the house video, loaded
    // meanwhile; watched to the end, it frees the wheel.
    ASSERT_TRUE(d().click("SpinVideoButton")) << d().clickRefusal("SpinVideoButton");
    d().step();
    ASSERT_TRUE(active("HouseRewardedVideo/AdScreen"));
    d().runSeconds(6);
    ASSERT_TRUE(d().click("HouseRewardedVideo/AdScreen/AdCloseButton"));
    d().step();
    EXPECT_FALSE(active("HouseRewardedVideo/AdScreen"));
    ASSERT_TRUE(d().clickable("SpinButton")) << d().clickRefusal("SpinButton");
    EXPECT_EQ(settings().getInt(FortuneWheelManager::LastDaySpin), 5);

    draws->sectors = {0};  // the sector at 30: 100 coins
    ASSERT_TRUE(d().click("SpinButton"));
    d().runSeconds(FortuneWheelManager::kSpinSeconds + 1);
    EXPECT_EQ(coins(), before + 1100);
    EXPECT_EQ(d().text("RewardedCoinText"), "1,100");  // this wheel's winnings so far
    EXPECT_FALSE(d().clickable("SpinButton"));
}

TEST_F(MenuPanelsTest, TheDailyRewardWindowComesUpThreeSecondsAfterTheMenuWhenARewardIsReady) {
    struct Case {
        const char* what;
        bool returning;     // a player set up by an earlier start
        bool claimedToday;
        bool popsUp;
    };
    const Case cases[] = {
        // The very first start: the menu is the new player's; the reward
        // waits behind the Daily Gift button.
        {"a new player's first start", false, false, false},
        {"a returning player", true, false, true},
        {"claimed earlier today", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticRegistry::resetAll();  // each case is a start of its own
        settings().deleteAll();
        if (c.returning) {
            settings().setInt("isFirstGameLaunch", 1);
            settings().setInt("coins", 10000);
        }
        if (c.claimedToday) {
            settings().setString(DailyRewardCalendar::kStateKey, R"({"day":1,"claimedAt":"2025-03-05 08:00:00"})");
            settings().setString(DailyRewardCalendar::kLastDateKey, "2025-03-05");
        }
        WallClock::set(kMarch5);
        openMenu();
        d().runSeconds(2.5);
        EXPECT_FALSE(active("DailyReward/DailyRewardWindow"));
        d().runSeconds(1);
        ASSERT_EQ(active("DailyReward/DailyRewardWindow"), c.popsUp);
        d().runSeconds(5);
        ASSERT_EQ(active("DailyReward/DailyRewardWindow"), c.popsUp);
        if (c.claimedToday) continue;
        if (!c.popsUp) {
            // A new player answers the name question first.
            if (!c.returning) {
                ASSERT_TRUE(d().click("NameSkipButton")) << d().clickRefusal("NameSkipButton");
            }
            ASSERT_TRUE(d().click("GiftButton")) << d().clickRefusal("GiftButton");
            d().step();
            ASSERT_TRUE(active("DailyReward/DailyRewardWindow"));
        }

        const std::int32_t before = coins();
        ASSERT_TRUE(d().click("ClaimButton")) << d().clickRefusal("ClaimButton");
        d().step();
        EXPECT_EQ(coins(), before + 300);  // day 1 of the calendar
        EXPECT_EQ(d().text("PrizeText"), "You got 300 coins!");
        EXPECT_EQ(d().text("MenuCoins"), CoinAmount::format(before + 300));
        EXPECT_EQ(settings().getString(DailyRewardCalendar::kLastDateKey), "2025-03-05");
        ASSERT_TRUE(d().click("PrizeOkButton"));
        d().step();
        EXPECT_FALSE(d().clickable("ClaimButton"));  // one claim a day
    }
}

TEST_F(MenuPanelsTest, TodaysThreeQuestsShowAsRowsInTheOrderTheyWereDrawn) {
    WallClock::set(kMarch5);
    openMenu();
    ASSERT_TRUE(d().click("AddChipsButton"));
    ASSERT_TRUE(d().click("DailyQuestButton"));
    d().step();

    const auto quests = QuestCatalog::quests();
    std::vector<std::string> expected;
    std::stringstream list(settings().getString("QuestList"));
    for (std::string piece; std::getline(list, piece, ',');) {
        const int index = std::stoi(piece);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(quests.size()));
        expected.push_back("QuestRow" + std::to_string(quests[static_cast<std::size_t>(index)]->id));
    }
    ASSERT_EQ(expected.size(), 3u);

    GameObject* content = d().find("DailyQuestPanel/DailyQuestBox/DailyQuestList/Content");
    ASSERT_NE(content, nullptr);
    std::vector<std::string> rows;
    for (const auto& row : content->children())
        if (row->activeSelf()) rows.push_back(row->name());
    EXPECT_EQ(rows, expected);
    for (const std::string& row : expected) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(d().text("DailyQuestPanel/DailyQuestBox/DailyQuestList/Content/" + row + "/Name").empty());
    }
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

constexpr const char* kBoardRows = "AchievementBoard/AchievementPanel/AchievementList/Content/AchievementRow";

AchievementRecord recordOf(SettingsStore& settings, int id) {
    return AchievementRecord::parse(settings.getString(std::to_string(id)));
}

TEST_F(MenuPanelsTest, CountersCountFromTheFirstGameWithoutTheBoardEverOpened) {
    openMenu();
    d().step();
    // Every counter has its record from the first start, as a row would make it.
    for (std::int32_t id : AchievementCatalog::boardIds()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(settings().getString(std::to_string(id)), R"({"progress":"0","isClaimed":"False"})");
    }
    EXPECT_FALSE(active("AchievementBoard/AchievementPanel"));

    ASSERT_TRUE(d().click("PlayButton"));
    ASSERT_TRUE(arriveAt("SetupGame"));
    ASSERT_TRUE(d().runUntil([&] { return scene() == "Game"; }, 10));
    ASSERT_TRUE(playRoundToScorecard());
    EXPECT_EQ(recordOf(settings(), 1), (AchievementRecord{1, false}));  // "Play 10 matches"
    const std::int32_t won = UserProfileManager::MatchWin();
    EXPECT_EQ(recordOf(settings(), 2).progress, won);  // "Win your first match"
    EXPECT_EQ(recordOf(settings(), 100).progress, won);

    // A returning player's records are kept, a missing one is made again.
    settings().setString("3", AchievementRecord{7, true}.toText());
    settings().deleteKey("109");
    UserProfileManager::loadProfile();
    EXPECT_EQ(recordOf(settings(), 3), (AchievementRecord{7, true}));
    EXPECT_EQ(recordOf(settings(), 109), (AchievementRecord{0, false}));
}

// Today's quests are drawn (and yesterday's reset) as the menu opens, so
// what the player does before he first opens the quest panel counts.
TEST_F(MenuPanelsTest, QuestsCountFromTheFirstActionOfTheDayBeforeTheirPanelIsOpened) {
    WallClock::set(kMarch5);
    openMenu();
    d().step();
    EXPECT_EQ(settings().getInt("LastDayQuest"), 5) << "the day is settled with the menu";
    ASSERT_EQ(recordOf(settings(), 102), (AchievementRecord{0, false}));  // "Collect the daily reward"

    ASSERT_TRUE(d().click("GiftButton")) << d().clickRefusal("GiftButton");
    d().step();
    ASSERT_TRUE(d().click("ClaimButton")) << d().clickRefusal("ClaimButton");
    d().step();
    ASSERT_TRUE(d().click("PrizeOkButton"));
    d().step();
    EXPECT_EQ(recordOf(settings(), 102), (AchievementRecord{1, false}));
    d().runSeconds(0.3);
    EXPECT_TRUE(active("ClaimMark")) << "a quest at its goal marks the Trophies button too";

    // The first opening of the quest panel on this day resets nothing.
    if (active("DailyRewardBox")) {
        ASSERT_TRUE(d().click("DailyRewardCloseButton"));
        d().step();
    }
    ASSERT_TRUE(d().click("AddChipsButton")) << d().clickRefusal("AddChipsButton");
    ASSERT_TRUE(d().click("DailyQuestButton"));
    d().step();
    EXPECT_EQ(recordOf(settings(), 102), (AchievementRecord{1, false}));
    ASSERT_TRUE(d().click("DailyQuestCloseButton"));

    // The next day, the menu resets the quests once, as it opens.
    WallClock::set({2025, 3, 6, 9, 0, 0});
    openMenu();
    d().step();
    EXPECT_EQ(recordOf(settings(), 102), (AchievementRecord{0, false}));
}

TEST_F(MenuPanelsTest, TheTrophiesButtonIsMarkedWhileSomethingCanBeClaimed) {
    const char* kMark = "ClaimMark";
    openMenu();
    d().runSeconds(0.3);
    EXPECT_FALSE(active(kMark));

    struct Case {
        const char* what;
        AchievementRecord record;
        bool marked;
    };
    const Case cases[] = {
        {"below the goal", {2, false}, false},
        {"at the goal", {3, false}, true},
        {"past the goal", {40, false}, true},
        {"claimed", {3, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().setString("5", c.record.toText());  // "Win 3 matches in a row"
        d().runSeconds(0.3);
        EXPECT_EQ(active(kMark), c.marked);
    }

    // Claimed on the board, the mark goes.
    settings().setString("2", AchievementRecord{1, false}.toText());
    d().runSeconds(0.3);
    ASSERT_TRUE(active(kMark));
    const std::int32_t before = coins();
    ASSERT_TRUE(d().click("TrophiesButton")) << d().clickRefusal("TrophiesButton");
    d().step();
    const std::string claim = std::string(kBoardRows) + "2/Claim";
    ASSERT_TRUE(d().click(claim)) << d().clickRefusal(claim);
    d().step();
    EXPECT_EQ(coins(), before + 250);
    EXPECT_EQ(recordOf(settings(), 2), (AchievementRecord{1, true}));
    d().runSeconds(0.3);
    EXPECT_FALSE(active(kMark));
}

}  // namespace
}  // namespace vantor
