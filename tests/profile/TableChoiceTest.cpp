#include "shell/CustomeTableManager.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "tests/profile/ShownToasts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vantor {
namespace {

using testsupport::shownToasts;

class TableChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        SceneCatalog::registerAll(d_.engine());
    }
    void TearDown() override { Log::removeSink(log_); }

    // The table choice of a returning player with this balance.
    void open(int balance) {
        SettingsStore& settings = d_.engine().settings();
        settings.setInt("isFirstGameLaunch", 1);
        settings.setInt("coins", balance);
        ASSERT_TRUE(d_.loadScene("CustomeTable"));
        table_ = d_.findComponent<CustomeTableManager>("CustomeTableManager");
        ASSERT_TRUE(table_);
        log_->clear();
    }

    CustomeTableManager& table() { return *table_; }
    Slider& slider() { return *table_->slider; }

    // White with both play buttons clickable, or red with neither.
    void expectLook(bool playable) {
        const Color color = table_->coinText->color;
        EXPECT_EQ(color, playable ? Color::white() : Color::red());
        EXPECT_EQ(d_.clickable("PlayComputerButton"), playable) << d_.clickRefusal("PlayComputerButton");
        EXPECT_EQ(d_.clickable("PlayTwoDevicesButton"), playable) << d_.clickRefusal("PlayTwoDevicesButton");
    }

    void expectAmountToast(bool shown) {
        const auto toasts = shownToasts(d_.engine());
        if (!shown) {
            EXPECT_TRUE(toasts.empty());
            return;
        }
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0].text, "Please Select Appropriate Amount !!!!");
        EXPECT_EQ(toasts[0].position, Toast::BOTTOM);
        EXPECT_EQ(toasts[0].seconds, 2.0f);
    }

    HeadlessDriver d_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Ptr<CustomeTableManager> table_;
};

TEST_F(TableChoiceTest, ControlsJudgeTheBetAgainstTheBalance) {
    enum class Op { Step, FineStep, Slider, UnroundedSlider };
    struct Case {
        const char* what;
        int balance;
        int start;
        Op op;
        float value;
        int coin;
        bool playable;
        bool toast;
        float slider;
        const char* logged;  // the slider's log line, if any
    };
    const Case cases[] = {
        // A refused control keeps the bet shown, and that bet's own look.
        {"a step beyond the balance keeps the bet", 2000, 500, Op::Step, 2000, 500, true, true, 5, nullptr},
        {"a step up to the balance is taken", 2000, 500, Op::Step, 1500, 2000, true, false, 20, nullptr},
        {"a step below 500 keeps the bet", 2000, 500, Op::Step, -100, 500, true, true, 5, nullptr},
        {"the slider follows by whole hundreds", 2000, 550, Op::Step, 100, 650, true, false, 6, nullptr},
        {"slider 7.5 rounds to the even 8", 10000, 500, Op::Slider, 7.5f, 800, true, false, 8, "Slider Value :8"},
        {"slider 6.5 rounds to the even 6", 10000, 500, Op::Slider, 6.5f, 600, true, false, 6, "Slider Value :6"},
        {"an unrounded slider at 7.5 gives 800", 10000, 500, Op::UnroundedSlider, 7.5f, 800, true, false, 8,
         "Slider Value :8"},
        {"an unrounded slider at 6.5 gives 600", 10000, 500, Op::UnroundedSlider, 6.5f, 600, true, false, 6,
         "Slider Value :6"},
        {"a slider beyond the balance snaps back", 2000, 700, Op::Slider, 30, 700, true, true, 7, "Slider Value :30"},
        {"a refused step on an unaffordable bet stays red", 2000, 2500, Op::Step, 1000, 2500, false, true, 5,
         nullptr},
        {"a fine step down stops at 500", 2000, 700, Op::FineStep, -1000, 500, true, false, 5, nullptr},
        {"a fine step beyond the balance turns red silently", 2000, 500, Op::FineStep, 3000, 3500, false, false, 5,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.balance);
        table().coin = c.start;
        switch (c.op) {
            case Op::Step: table().IncrDecrChip(static_cast<int>(c.value)); break;
            case Op::FineStep: table().IncrORDecr(static_cast<int>(c.value)); break;
            case Op::UnroundedSlider: slider().setWholeNumbers(false); [[fallthrough]];
            case Op::Slider: slider().setValue(c.value); break;
        }
        d_.step();
        EXPECT_EQ(table().coin, c.coin);
        EXPECT_EQ(d_.text("CoinText"), std::to_string(c.coin));
        EXPECT_EQ(slider().value(), c.slider);
        expectLook(c.playable);
        expectAmountToast(c.toast);
        if (c.logged) {
            EXPECT_TRUE(log_->contains(c.logged));
        }
    }
}

TEST_F(TableChoiceTest, ButtonsOfTheScreen) {
    open(2000);
    expectLook(true);
    EXPECT_EQ(d_.text("CoinText"), "500");

    ASSERT_TRUE(d_.click("Plus1000"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "1500");
    EXPECT_EQ(slider().value(), 15);
    ASSERT_TRUE(d_.click("Plus1000"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "1500");
    // Refused, but the 1500 shown is still affordable: white, Play on.
    expectLook(true);
    expectAmountToast(true);

    ASSERT_TRUE(d_.click("ResetButton"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "500");
    EXPECT_EQ(slider().value(), 5);
    expectLook(true);

    ASSERT_TRUE(d_.click("Plus10"));
    ASSERT_TRUE(d_.click("Minus100"));  // 410 is below the table
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "510");
    ASSERT_TRUE(d_.click("Minus10"));
    ASSERT_TRUE(d_.click("Minus10"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "500");
}

TEST_F(TableChoiceTest, EveryFrameKeepsTheBetOnTheTable) {
    const std::pair<int, int> cases[] = {{60500, 50000}, {50000, 50000}, {49999, 49999},
                                         {501, 501},     {500, 500},     {-3, 500}};
    open(100000);
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        table().coin = before;
        d_.step();
        EXPECT_EQ(table().coin, after);
        EXPECT_EQ(d_.text("CoinText"), std::to_string(after));
    }
    // A fine step can push the bet past the table; the next frame brings it back.
    table().IncrORDecr(60000);
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "50000");
}

TEST_F(TableChoiceTest, PlayButtonsSetTheirBetAndLoadBehindTheLoadingScreen) {
    struct Case {
        const char* button;
        const char* scene;
        std::function<int()> bet;
    };
    const Case cases[] = {
        {"PlayComputerButton", "SetupGame", [] { return GameController::BetCoins(); }},
        {"PlayTwoDevicesButton", "MultiplayerGame", [] { return MultiPlayerGameController::BetCoins(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open(10000);
        table().IncrDecrChip(1000);
        ASSERT_TRUE(d_.click(c.button));
        EXPECT_EQ(c.bet(), 1500);
        GameObject* loading = d_.find("LoadingScreen");
        EXPECT_TRUE(loading && loading->activeInHierarchy());
        ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == c.scene; }, 5));
    }
}

TEST_F(TableChoiceTest, ShortBalanceShowsTheBetUnplayableAndTheMatchStillSendsThePlayerBack) {
    open(300);
    EXPECT_EQ(d_.text("CoinText"), "500");
    expectLook(false);
    EXPECT_FALSE(d_.clickable("PlayComputerButton"));

    // The look follows the balance as it changes.
    UserProfileManager::setCoins(600);
    d_.step();
    expectLook(true);
    UserProfileManager::setCoins(300);
    d_.step();
    expectLook(false);

    // Should a bet above the balance reach a match anyway, the match refuses it.
    GameController::setBetCoins(0);
    table().OnClickPlay(0);
    EXPECT_EQ(GameController::BetCoins(), 500);
    ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == "Game"; }, 30));
    ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == "Menu"; }, 5));
    EXPECT_TRUE(log_->contains("Sorry You Dont have Enough Coins to play"));
    EXPECT_EQ(d_.engine().settings().getInt("coins"), 300);
}

TEST_F(TableChoiceTest, BackButtonAndBackKeyReturnToTheMenu) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        open(10000);
        if (key) {
            d_.pressKey(Key::Escape);
        } else {
            ASSERT_TRUE(d_.click("BackButton"));
        }
        ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == "Menu"; }, 5));
    }
}

}  // namespace
}  // namespace vantor
