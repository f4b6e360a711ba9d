// The back-key dialog of the playing scenes: it stops the game's clock, "no"
// lets it run on from where it stood, "yes" goes back to the menu.

#include "cards/Card.h"
#include "profile/CoinAmount.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "match/GameController.h"
#include "profile/UserProfileManager.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantor {
namespace {

class QuitDialogTest : public shelltest::ShellFixture {
protected:
    // Where every card of the table is, whether it is shown, and what it holds.
    struct Table {
        std::vector<Vector3> positions;
        std::vector<bool> shown;
        std::vector<CardValue> values;
        bool operator==(const Table&) const = default;
    };

    Table table() {
        Table t;
        for (Card* card : engine().findObjectsOfType<Card>()) {
            t.positions.push_back(card->gameObject().transform().position());
            const Image* image = card->gameObject().getComponent<Image>();
            t.shown.push_back(image && image->visible());
            t.values.push_back(card->cardValue);
        }
        return t;
    }

    // A round in which the computer calls trump, so it plays on by itself.
    void openGame() {
        openMenu();
        GameController::TrumpCaller = 1;
        ASSERT_TRUE(d().loadScene("Game"));
        gc_ = engine().findObjectOfType<GameController>();
        ASSERT_NE(gc_, nullptr);
    }

    GameController* gc_ = nullptr;
};

TEST_F(QuitDialogTest, TheDialogFreezesTheDealAndNoResumesItWhereItStood) {
    openGame();
    d().runSeconds(0.5);  // part of the way through the deal
    ASSERT_EQ(gc_->whoseTurn, -1);

    d().pressKey(Key::Escape);
    EXPECT_TRUE(active("QuitCanvas"));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_FALSE(d().clickable("PlayerTwoHand1"));
    const Table frozen = table();
    d().runSeconds(20);
    EXPECT_EQ(table(), frozen);
    EXPECT_EQ(gc_->whoseTurn, -1);
    // Stopped part way: some cards dealt, others not yet.
    const auto dealt = std::count_if(frozen.values.begin(), frozen.values.end(),
                                     [](CardValue v) { return !(v == CardValue{0, 0}); });
    EXPECT_GT(dealt, 0);
    EXPECT_LT(dealt, static_cast<long>(frozen.values.size()));

    ASSERT_TRUE(d().click("QuitNoButton"));
    EXPECT_FALSE(active("QuitCanvas"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_EQ(table(), frozen);  // nothing jumped ahead to make up for the pause
    d().step();
    EXPECT_NE(table(), frozen);  // and the deal goes on
    EXPECT_TRUE(d().runUntil([&] { return gc_->whoseTurn != -1; }, 30));
    EXPECT_EQ(scene(), "Game");
}

TEST_F(QuitDialogTest, YesGoesBackToTheMenuWithTheClockRunning) {
    openGame();
    const std::int32_t coins = UserProfileManager::Coins();
    d().runSeconds(0.5);
    d().pressKey(Key::Escape);
    ASSERT_TRUE(d().click("QuitYesButton"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(loadingScreenShown());
    ASSERT_TRUE(arriveAt("Menu"));
    // The bet of the abandoned round stays lost.
    EXPECT_EQ(UserProfileManager::Coins(), coins);
    EXPECT_EQ(d().text("MenuCoins"), CoinAmount::format(coins));
}

TEST_F(QuitDialogTest, TheTwoDeviceTableHasTheDialogAndAWayBack) {
    openMenu();
    ASSERT_TRUE(d().click("MultiplayerButton"));
    ASSERT_TRUE(arriveAt("MultiplayerGame"));
    EXPECT_TRUE(d().clickable("HostButton"));

    d().pressKey(Key::Escape);
    EXPECT_TRUE(active("QuitCanvas"));
    EXPECT_FALSE(d().clickable("BackButton"));
    ASSERT_TRUE(d().click("QuitNoButton"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);

    ASSERT_TRUE(d().click("BackButton"));
    ASSERT_TRUE(arriveAt("Menu"));
}

TEST_F(QuitDialogTest, LeavingTheSceneOtherwiseNeverLeavesTheClockStopped) {
    openGame();
    d().pressKey(Key::Escape);
    ASSERT_EQ(engine().time().timeScale(), 0.0f);
    ASSERT_TRUE(d().loadScene("Menu"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace vantor
