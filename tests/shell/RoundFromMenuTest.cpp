// A whole round as a player goes through it: from the menu to the score card
// and back, through the real scenes and the loader.

#include "match/GameController.h"
#include "profile/CoinAmount.h"
#include "match/ScoreCardManager.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "profile/UserProfileManager.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using RoundFromMenuTest = shelltest::ShellFixture;

TEST_F(RoundFromMenuTest, MenuToTheScoreCardAndBackToTheMenu) {
    openMenu();
    GameController::setBetCoins(1000);  // as the table choice leaves it
    ASSERT_TRUE(d().click("PlayButton"));
    ASSERT_TRUE(arriveAt("SetupGame"));
    ASSERT_TRUE(d().runUntil([&] { return scene() == "Game"; }, 10));
    ASSERT_TRUE(playRoundToScorecard());
    // Leaving the table shows the house advert over the score card; the
    // player closes it.
    ASSERT_TRUE(d().runUntil([&] { return d().clickable("AdCloseButton"); }, 2));
    EXPECT_FALSE(d().clickable("MenuButton"));
    ASSERT_TRUE(d().click("AdCloseButton"));
    ASSERT_TRUE(d().runUntil([&] { return d().clickable("MenuButton"); }, 2));
    EXPECT_NE(GameController::TrumpCaller, -1);
    const std::int32_t coins = UserProfileManager::Coins();
    EXPECT_TRUE(coins == 9000 || coins == 10000 || coins == 11000) << coins;  // lost, drawn, won

    ASSERT_TRUE(d().click("MenuButton"));
    EXPECT_TRUE(loadingScreenShown());
    ASSERT_TRUE(arriveAt("Menu"));
    EXPECT_EQ(GameController::TrumpCaller, -1);
    EXPECT_EQ(GameController::BetCoins(), 500);
    EXPECT_EQ(d().text("MenuCoins"), CoinAmount::format(coins));
    EXPECT_TRUE(d().clickable("PlayButton"));
}

TEST_F(RoundFromMenuTest, PlayAgainStartsTheNextRoundOrTellsAPlayerShortOfCoinsWhy) {
    struct Case {
        std::int32_t coins;
        const char* next;
        bool throughLoader;  // a refused round loads nothing
        const char* reason;  // on the notice, when it is shown
    };
    for (const Case& c : {Case{500, "SetupGame", true, nullptr},
                          Case{499, "Scorecard", false, "You have 499 coins; the bet is 500."},
                          Case{0, "Scorecard", false, "You have 0 coins; the bet is 500."}}) {
        SCOPED_TRACE(c.coins);
        openMenu();
        ASSERT_TRUE(d().loadScene("Scorecard"));
        UserProfileManager::setCoins(c.coins);
        ASSERT_TRUE(d().click("PlayAgainButton"));
        EXPECT_EQ(loadingScreenShown(), c.throughLoader);
        d().step();
        EXPECT_EQ(scene(), c.next);
        EXPECT_EQ(active("Notice"), c.reason != nullptr);
        if (!c.reason) continue;
        EXPECT_EQ(d().text("NoticeReasonText"), c.reason);
        EXPECT_TRUE(d().clickable("NoticeVideoButton")) << d().clickRefusal("NoticeVideoButton");
        EXPECT_TRUE(active("NextFreeCoinsText"));
        // Closed, the score card is as it was: the menu is one button away.
        ASSERT_TRUE(d().click("NoticeCloseButton"));
        d().step();
        EXPECT_FALSE(active("Notice"));
        EXPECT_TRUE(d().clickable("MenuButton"));
    }
}

TEST_F(RoundFromMenuTest, TheNextRoundsAlternateTheCallerUntilTheMenuDrawsItAnew) {
    openMenu();
    ASSERT_TRUE(d().click("PlayButton"));
    ASSERT_TRUE(d().runUntil([&] { return scene() == "Game"; }, 10));
    const std::int32_t firstCaller = GameController::TrumpCaller;
    ASSERT_TRUE(playRoundToScorecard());
    ASSERT_TRUE(d().runUntil([&] { return d().clickable("AdCloseButton"); }, 2));
    ASSERT_TRUE(d().click("AdCloseButton"));

    ASSERT_TRUE(d().runUntil([&] { return d().clickable("PlayAgainButton"); }, 2));
    ASSERT_TRUE(d().click("PlayAgainButton"));
    ASSERT_TRUE(d().runUntil([&] { return scene() == "Game"; }, 10));
    EXPECT_EQ(GameController::TrumpCaller, 3 - firstCaller);
}

}  // namespace
}  // namespace vantor
