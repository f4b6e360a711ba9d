#include "platform/AdProvider.h"
#include "services/AdManager.h"
#include "platform/HouseAdProvider.h"
#include "profile/UserProfileManager.h"
#include "tests/profile/ShownToasts.h"
#include "tests/shell/ShellFixture.h"

#include "engine/Text.h"

#include <memory>
#include <string>

namespace vantor {
namespace {

// A player whose balance is below the smallest bet, on the real menu with
// the house adverts of the desktop build.
class BrokePlayerTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AdProvider::install(provider_);  // after the engine, whose start clears it
        engine().settings().setInt("isFirstGameLaunch", 1);
        engine().settings().setInt("coins", 100);
        openMenu();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        AdProvider::install(nullptr);
    }

    int coins() { return engine().settings().getInt("coins"); }

    // Presses a video button and watches the video to its end.
    bool watchVideoFrom(const char* button) {
        if (!d().runUntil([this] { return provider_->rewardBasedVideo().isLoaded(); }, 40)) {
            ADD_FAILURE() << "no video was loaded";
            return false;
        }
        if (!d().click(button)) {
            ADD_FAILURE() << d().clickRefusal(button);
            return false;
        }
        const auto closeLabel = [this] {
            GameObject* close = d().find("AdCloseButton");
            GameObject* label = close ? close->findChild("Label") : nullptr;
            Text* text = label ? label->getComponent<Text>() : nullptr;
            return text ? text->text : std::string();
        };
        if (!d().runUntil([&] { return closeLabel() == "Close"; }, 10)) {
            ADD_FAILURE() << "the video did not run to its end";
            return false;
        }
        return d().click("AdCloseButton");
    }

    std::shared_ptr<HouseAdProvider> provider_ =
        std::make_shared<HouseAdProvider>(HouseAdProvider::Settings{1.0f, 5.0f, false});
};

TEST_F(BrokePlayerTest, TheNoticesVideoButtonAloneLeadsToAPlayableBet) {
    ASSERT_TRUE(d().click("PlayButton"));
    d().step();
    ASSERT_TRUE(active("Notice"));
    EXPECT_EQ(scene(), "Menu");
    EXPECT_TRUE(active("NextFreeCoinsText")) << "a broke player is told when free coins come";
    EXPECT_NE(d().text("NextFreeCoinsText").find("Free spin: ready now"), std::string::npos);

    ASSERT_TRUE(watchVideoFrom("NoticeVideoButton"));
    d().step(2);
    EXPECT_EQ(coins(), 1100);
    EXPECT_FALSE(active("Notice")) << "the notice goes once the bet is covered";

    // The daily gift waited for the notice and the video; it comes now.
    d().runSeconds(0.5);
    if (active("DailyRewardBox")) {
        ASSERT_TRUE(d().click("DailyRewardCloseButton"));
    }
    ASSERT_TRUE(d().click("PlayButton")) << d().clickRefusal("PlayButton");
    EXPECT_TRUE(arriveAt("SetupGame"));
}

// Out of coins after a game: Play Again keeps the player on the score card
// with the notice, whose video pays for the next round there and then.
TEST_F(BrokePlayerTest, PlayAgainWithNoCoinsOffersTheVideoOnTheScoreCard) {
    ASSERT_TRUE(d().loadScene("Scorecard"));
    UserProfileManager::setCoins(0);
    ASSERT_TRUE(d().click("PlayAgainButton"));
    d().step(2);
    EXPECT_EQ(scene(), "Scorecard") << "not dropped on the menu";
    ASSERT_TRUE(active("Notice"));
    EXPECT_EQ(d().text("NoticeReasonText"), "You have 0 coins; the bet is 500.");
    EXPECT_NE(d().text("NextFreeCoinsText").find("Free spin: "), std::string::npos) << d().text("NextFreeCoinsText");

    ASSERT_TRUE(watchVideoFrom("NoticeVideoButton"));
    d().step(2);
    EXPECT_EQ(coins(), 1000);
    EXPECT_FALSE(active("Notice")) << "the notice goes once the bet is covered";
    ASSERT_TRUE(d().click("PlayAgainButton")) << d().clickRefusal("PlayAgainButton");
    EXPECT_TRUE(arriveAt("SetupGame"));
}

// The table choice with too few coins: the reason and the video on the
// screen itself, and Play comes on once the video has paid.
TEST_F(BrokePlayerTest, TheTableChoiceSaysWhyPlayIsOffAndItsVideoTurnsItOn) {
    ASSERT_TRUE(d().click("TableButton")) << d().clickRefusal("TableButton");
    ASSERT_TRUE(arriveAt("CustomeTable"));
    d().step();
    EXPECT_FALSE(d().clickable("PlayComputerButton"));
    ASSERT_TRUE(active("ShortfallRow"));
    EXPECT_EQ(d().text("ShortfallText").rfind("You have 100 coins; the smallest bet is 500.", 0), 0u)
        << d().text("ShortfallText");
    EXPECT_EQ(d().text("BalanceText"), "Coins: 100");

    ASSERT_TRUE(watchVideoFrom("ShortfallVideoButton"));
    d().step(2);
    EXPECT_EQ(coins(), 1100);
    EXPECT_EQ(d().text("BalanceText"), "Coins: 1,100");
    EXPECT_FALSE(active("ShortfallRow"));
    EXPECT_TRUE(d().clickable("PlayComputerButton")) << d().clickRefusal("PlayComputerButton");
    ASSERT_TRUE(d().click("PlayComputerButton"));
    EXPECT_TRUE(arriveAt("SetupGame"));
}

// Videos follow one another: a video asked for while one is showing is made
// ready when that one closes, so a player who comes back after the request
// gap never hears "none loaded" from the "+" panel.
TEST_F(BrokePlayerTest, ThePlusPanelsNextVideoIsReadyRightAfterTheLastOneCloses) {
    ASSERT_TRUE(d().click("AddChipsButton"));
    d().step();
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        d().runSeconds(AdManager::kRequestGapSeconds + 1);  // the player looks around first
        ASSERT_TRUE(watchVideoFrom("ChipsVideoButton"));
        for (const auto& toast : testsupport::shownToasts(engine())) EXPECT_NE(toast.text, "No video available right now");
        d().step(2);
        EXPECT_EQ(coins(), 100 + 1000 * video);
        EXPECT_TRUE(active("AddChipsCanvas")) << "the player comes back to the panel";
        EXPECT_TRUE(d().runUntil([this] { return provider_->rewardBasedVideo().isLoaded(); }, 2))
            << "the next video is ready at once";
    }
}

}  // namespace
}  // namespace vantor
