/*
 * Drives the bet screen and the bet range behind it through a headless engine. open() stores a
 * balance, loads the scene and keeps a pointer to its manager; a test then works the buttons, the
 * slider or the bet field, runs a frame, and reads back the bet, the texts, the colour, the toasts
 * and the log. The frame between action and check matters, because a change made by the test shows
 * in the texts and the look after it. BetRange is also tested by itself, without a scene, and the
 * scene tests rest on the same stops and limits.
 */
#include "shell/CustomeTableManager.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "profile/CoinAmount.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "shell/BetRange.h"
#include "tests/profile/ShownToasts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vantor {
namespace {

using testsupport::shownToasts;

// Fixture for the scene tests. The engine, the log sink and the table pointer are new for every
// test, but a test with a table of cases calls open() again for each case on the same engine.
class TableChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        SceneCatalog::registerAll(d_.engine());
    }
    void TearDown() override { Log::removeSink(log_); }

    // The table choice of a returning player with this balance.
    void open(int balance) {
        // Both settings must be in the store before the scene loads. With the flag at 1 the player
        // counts as returning, so the balance stored here is the one the screen starts from.
        SettingsStore& settings = d_.engine().settings();
        settings.setInt("isFirstGameLaunch", 1);
        settings.setInt("coins", balance);
        ASSERT_TRUE(d_.loadScene("CustomeTable"));
        table_ = d_.findComponent<CustomeTableManager>("CustomeTableManager");
        // A failed ASSERT leaves open() but not the test that called it, so the lines after open()
        // in that test still run.
        ASSERT_TRUE(table_);
        // Drops what loading the scene logged, so a later search of the log finds what the tested
        // action wrote.
        log_->clear();
    }

    CustomeTableManager& table() { return *table_; }
    // Takes a name that find() does not return as not active; the ShortfallRow checks depend on
    // this.
    bool active(const char* name) { return d_.find(name) != nullptr; }
    Slider& slider() { return *table_->slider; }

    // White with both play buttons clickable, or red with neither.
    void expectLook(bool playable) {
        // The colour and the two buttons are checked together because they must agree: a bet shown
        // in white with Play off, or in red with Play on, fails here.
        const Color color = table_->coinText->color;
        EXPECT_EQ(color, playable ? Color::white() : Color::red());
        EXPECT_EQ(d_.clickable("PlayComputerButton"), playable) << d_.clickRefusal("PlayComputerButton");
        EXPECT_EQ(d_.clickable("PlayTwoDevicesButton"), playable) << d_.clickRefusal("PlayTwoDevicesButton");
    }

    // The refusal toast with its reason, or none.
    void expectRefusal(const char* text) {
        // Pass the exact text for one toast, or null for no toast at all. Position and duration
        // are checked as well, so every refusal has to look the same.
        const auto toasts = shownToasts(d_.engine());
        if (!text) {
            // The streamed message is evaluated when the expectation fails, that is when the list
            // has an entry, so front() is not reached on an empty list.
            EXPECT_TRUE(toasts.empty()) << toasts.front().text;
            return;
        }
        // Has to be an ASSERT, since the lines below index the first toast.
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0].text, text);
        EXPECT_EQ(toasts[0].position, Toast::BOTTOM);
        EXPECT_EQ(toasts[0].seconds, 2.0f);
    }

    // Declared first and so destroyed last: the table pointer below goes away before the engine
    // that owns the scene.
    HeadlessDriver d_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Ptr<CustomeTableManager> table_;
};

TEST_F(TableChoiceTest, ControlsJudgeTheBetAgainstTheBalance) {
    // Step goes through IncrDecrChip, which refuses a bet outside the limits with a toast.
    // FineStep goes through IncrORDecr, which shows no toast, stops at 500 and may pass the
    // balance. The two slider kinds differ in whether the slider itself rounds to whole stops.
    enum class Op { Step, FineStep, Slider, UnroundedSlider };
    struct Case {
        const char* what;
        int balance;
        int start;
        Op op;
        // The amount added for the two step kinds, or the raw slider position for the two slider
        // kinds.
        float value;
        int coin;
        bool playable;
        const char* toast;  // the refusal, if any
        float slider;       // the stop the slider shows
        // Null means the log is not looked at for this case, not that it has to be empty.
        const char* logged;  // the slider's log line, if any
    };
    // 2,000 coins: stops of 100 from 500 (stop 0) to 2,000 (stop 15).
    // 10,000 coins: stops of 500 from 500 to 10,000 (stop 19).
    const Case cases[] = {
        // A refused control keeps the bet shown, and that bet's own look.
        {"a step beyond the balance keeps the bet", 2000, 500, Op::Step, 2000, 500, true,
         "Not enough coins for a bet of 2,500: you have 2,000", 0, nullptr},
        {"a step up to the balance is taken", 2000, 500, Op::Step, 1500, 2000, true, nullptr, 15, nullptr},
        {"a step below 500 keeps the bet", 2000, 500, Op::Step, -100, 500, true, "The smallest bet is 500 coins", 0,
         nullptr},
        {"the slider follows to the stop below", 2000, 550, Op::Step, 100, 650, true, nullptr, 1, nullptr},
        {"slider 7.5 rounds to the even 8", 10000, 500, Op::Slider, 7.5f, 4500, true, nullptr, 8, "Slider Value :8"},
        {"slider 6.5 rounds to the even 6", 10000, 500, Op::Slider, 6.5f, 3500, true, nullptr, 6, "Slider Value :6"},
        {"an unrounded slider at 7.5 gives 4500", 10000, 500, Op::UnroundedSlider, 7.5f, 4500, true, nullptr, 8,
         "Slider Value :8"},
        {"an unrounded slider at 6.5 gives 3500", 10000, 500, Op::UnroundedSlider, 6.5f, 3500, true, nullptr, 6,
         "Slider Value :6"},
        // The track ends at the balance: pushed past it, the slider stops
        // there, takes the whole balance and says nothing.
        {"a slider pushed past its end bets the balance", 2000, 700, Op::Slider, 30, 2000, true, nullptr, 15,
         "Slider Value :15"},
        {"a refused step on an unaffordable bet stays red", 2000, 2500, Op::Step, 1000, 2500, false,
         "Not enough coins for a bet of 3,500: you have 2,000", 0, nullptr},
        {"a fine step down stops at 500", 2000, 700, Op::FineStep, -1000, 500, true, nullptr, 0, nullptr},
        {"a fine step beyond the balance turns red silently", 2000, 500, Op::FineStep, 3000, 3500, false, nullptr, 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading the scene for each case gives a new slider and a bet of 500. The cases that
        // expect no toast also rely on it, as the case before may have left one.
        open(c.balance);
        // Written straight into the field, past the checks of the controls. This is how a case can
        // begin with a bet of 2,500 on a balance of 2,000.
        table().coin = c.start;
        switch (c.op) {
            case Op::Step: table().IncrDecrChip(static_cast<int>(c.value)); break;
            case Op::FineStep: table().IncrORDecr(static_cast<int>(c.value)); break;
            // Switches the slider's own rounding off and falls through to the same setValue call.
            // The manager then has to round by itself and reach the same bet: 7.5 becomes stop 8,
            // which is 500 + 8 * 500 = 4,500.
            case Op::UnroundedSlider: slider().setWholeNumbers(false); [[fallthrough]];
            case Op::Slider: slider().setValue(c.value); break;
        }
        d_.step();
        EXPECT_EQ(table().coin, c.coin);
        EXPECT_EQ(d_.text("CoinText"), CoinAmount::format(c.coin));
        // Exact comparison of floats is fine here, because the expected values are small whole
        // numbers that a float holds exactly.
        EXPECT_EQ(slider().value(), c.slider);
        expectLook(c.playable);
        expectRefusal(c.toast);
        if (c.logged) {
            EXPECT_TRUE(log_->contains(c.logged));
        }
    }
}

TEST(BetRangeTest, TheRangeFollowsTheBalance) {
    struct Case {
        // Wider than int so that 3,000,000,000 can be passed in; the range must cap it at 50,000
        // and not wrap.
        std::int64_t balance;
        bool playable;
        // The number of stops is the index of the last one, so 0 means a track with a single bet
        // and 7 means eight bets.
        int min, max, step, stops;
    };
    // The balances sit on both sides of each change of step: 100 up to 2,500, 500 up to 10,000,
    // 1,000 up to 25,000 and 2,500 above. The count is rounded up so that the last stop can be the
    // balance itself: for 2,501 the width is 2,001, 2,001 / 500 is just over 4, so there are 5
    // stops.
    const Case cases[] = {
        {-5, false, 500, 500, 100, 0},        {0, false, 500, 500, 100, 0},
        {499, false, 500, 500, 100, 0},       {500, true, 500, 500, 100, 0},
        {1200, true, 500, 1200, 100, 7},      {2500, true, 500, 2500, 100, 20},
        {2501, true, 500, 2501, 500, 5},      {8500, true, 500, 8500, 500, 16},
        {10000, true, 500, 10000, 500, 19},   {10001, true, 500, 10001, 1000, 10},
        {25000, true, 500, 25000, 1000, 25},  {25001, true, 500, 25001, 2500, 10},
        {50000, true, 500, 50000, 2500, 20},  {3000000000LL, true, 500, 50000, 2500, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        const BetRange r = BetRange::forBalance(c.balance);
        EXPECT_EQ(r.playable, c.playable);
        EXPECT_EQ(r.min, c.min);
        EXPECT_EQ(r.max, c.max);
        EXPECT_EQ(r.step, c.step);
        EXPECT_EQ(r.stops(), c.stops);
        // Every stop is a bet the player can make, they rise by at most a
        // step, and the ends are the two ends of the range.
        EXPECT_EQ(r.betAt(0), r.min);
        EXPECT_EQ(r.betAt(r.stops()), r.max);
        // Runs up to and including stops(), because that index is the right end of the track.
        for (int i = 0; i <= r.stops(); ++i) {
            const int bet = r.betAt(i);
            // Below 500 coins the one stop is still 500, more than the balance, so the limit is
            // the larger of the two. The template argument widens both sides to 64 bits, which
            // std::max needs to compare them.
            EXPECT_LE(bet, std::max<std::int64_t>(c.balance, BetRange::kMinBet));
            // stopFor must undo betAt for every stop; otherwise a bet taken from the slider would
            // move the handle to another stop.
            EXPECT_EQ(r.stopFor(bet), i) << bet;
            if (i > 0) {
                EXPECT_GT(bet, r.betAt(i - 1));
                // At most a step and not exactly one, since the stops have to end on a balance
                // that need not be a whole number of steps above 500.
                EXPECT_LE(bet - r.betAt(i - 1), r.step);
            }
        }
    }
}

TEST_F(TableChoiceTest, TheSliderSpansWhatTheBalanceAllows) {
    struct Case {
        int balance;
        bool enabled;
        float maxValue;
        const char* minText;
        const char* maxText;
        int atRightEnd;  // the bet with the handle at the far right
    };
    // Below 500 the slider is disabled and the right label empty. With exactly 500 it is enabled
    // although its track has no length. From 50,000 up the table limit ends the track: 49,500 /
    // 2,500 = 19.8, rounded up to 20 stops.
    const Case cases[] = {
        {300, false, 0, "500", "", 500},      {500, true, 0, "500", "500", 500},
        {1200, true, 7, "500", "1,200", 1200}, {8500, true, 16, "500", "8,500", 8500},
        {20000, true, 20, "500", "20,000", 20000}, {90000, true, 20, "500", "50,000", 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        open(c.balance);
        d_.step();
        EXPECT_EQ(slider().minValue(), 0);
        EXPECT_EQ(slider().maxValue(), c.maxValue);
        EXPECT_EQ(slider().interactable, c.enabled);
        EXPECT_EQ(d_.text("SliderMin"), c.minText);
        EXPECT_EQ(d_.text("SliderMax"), c.maxText);
        EXPECT_EQ(d_.text("BalanceText"), "Coins: " + CoinAmount::format(c.balance));
        // With the slider disabled there is no drag to test, and no bet the balance could pay.
        if (!c.enabled) continue;
        // A drag over the whole track: every point of it is a bet the
        // player can make, so nothing snaps back and no toast comes.
        int last = 0;
        // 41 positions from 0 to 1 inclusive. A track of 7 stops gives the same bet for several of
        // them, so the bet may stay level between two positions but must not fall.
        for (int i = 0; i <= 40; ++i) {
            slider().setNormalizedValue(static_cast<float>(i) / 40);
            d_.step();
            EXPECT_LE(table().coin, c.balance);
            EXPECT_GE(table().coin, last);
            last = table().coin;
            expectLook(true);
        }
        EXPECT_EQ(table().coin, c.atRightEnd);
        expectRefusal(nullptr);
        slider().setNormalizedValue(0);
        d_.step();
        EXPECT_EQ(table().coin, 500);
    }
}

TEST_F(TableChoiceTest, ButtonsOfTheScreen) {
    open(2000);
    expectLook(true);
    EXPECT_EQ(d_.text("CoinText"), "500");

    ASSERT_TRUE(d_.click("Plus1000"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "1,500");
    // (1,500 - 500) / 100 = stop 10.
    EXPECT_EQ(slider().value(), 10);
    ASSERT_TRUE(d_.click("Plus1000"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "1,500");
    // Refused, but the 1500 shown is still affordable: white, Play on.
    expectLook(true);
    expectRefusal("Not enough coins for a bet of 2,500: you have 2,000");
    EXPECT_FALSE(active("ShortfallRow"));

    ASSERT_TRUE(d_.click("ResetButton"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "500");
    EXPECT_EQ(slider().value(), 0);
    expectLook(true);

    // Plus10 gives 510. The step of 100 down is refused and leaves 510, while the second Minus10
    // would give 490 and is held at 500.
    ASSERT_TRUE(d_.click("Plus10"));
    ASSERT_TRUE(d_.click("Minus100"));  // 410 is below the table
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "510");
    ASSERT_TRUE(d_.click("Minus10"));
    ASSERT_TRUE(d_.click("Minus10"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "500");

    // Fine steps past the balance: red, Play off, and the row says why.
    for (int i = 0; i < 160; ++i) ASSERT_TRUE(d_.click("Plus10"));
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "2,100");
    expectLook(false);
    ASSERT_TRUE(active("ShortfallRow"));
    // rfind with position 0 can match at the start alone, so this tests the beginning of the text
    // and leaves the lines after it open.
    EXPECT_EQ(d_.text("ShortfallText").rfind("A bet of 2,100 is more than your 2,000 coins.\n", 0), 0u)
        << d_.text("ShortfallText");
}

TEST_F(TableChoiceTest, EveryFrameKeepsTheBetOnTheTable) {
    const std::pair<int, int> cases[] = {{60500, 50000}, {50000, 50000}, {49999, 49999},
                                         {501, 501},     {500, 500},     {-3, 500}};
    // A balance above the table limit, so the 50,000 that holds the bet down is the table's and
    // not the player's.
    open(100000);
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        table().coin = before;
        d_.step();
        EXPECT_EQ(table().coin, after);
        EXPECT_EQ(d_.text("CoinText"), CoinAmount::format(after));
    }
    // A fine step can push the bet past the table; the next frame brings it back.
    table().IncrORDecr(60000);
    d_.step();
    EXPECT_EQ(d_.text("CoinText"), "50,000");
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
        // Read right after the click, with no frame between: the bet has to be handed over before
        // the next scene starts to load.
        EXPECT_EQ(c.bet(), 1500);
        GameObject* loading = d_.find("LoadingScreen");
        EXPECT_TRUE(loading && loading->activeInHierarchy());
        ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == c.scene; }, 5));
    }
}

TEST_F(TableChoiceTest, ShortBalanceShowsTheBetUnplayableWithTheReasonAndTheOffer) {
    open(300);
    EXPECT_EQ(d_.text("CoinText"), "500");
    expectLook(false);
    EXPECT_FALSE(d_.clickable("PlayComputerButton"));
    EXPECT_FALSE(slider().interactable);
    EXPECT_EQ(d_.text("BalanceText"), "Coins: 300");
    ASSERT_TRUE(active("ShortfallRow"));
    const std::string why = d_.text("ShortfallText");
    EXPECT_EQ(why.rfind("You have 300 coins; the smallest bet is 500.\n", 0), 0u) << why;
    EXPECT_NE(why.find("Free spin: "), std::string::npos) << why;
    EXPECT_TRUE(d_.clickable("ShortfallVideoButton")) << d_.clickRefusal("ShortfallVideoButton");

    // The look, the track and the row follow the balance as it changes.
    UserProfileManager::setCoins(600);
    d_.step();
    expectLook(true);
    EXPECT_FALSE(active("ShortfallRow"));
    EXPECT_TRUE(slider().interactable);
    EXPECT_EQ(d_.text("SliderMax"), "600");
    EXPECT_EQ(d_.text("BalanceText"), "Coins: 600");
    // A bet at the top of the track stays what it was when the balance
    // falls under it: red, not quietly lowered.
    UserProfileManager::setCoins(2000);
    d_.step();
    slider().setNormalizedValue(1);
    d_.step();
    EXPECT_EQ(table().coin, 2000);
    UserProfileManager::setCoins(1500);
    d_.step();
    EXPECT_EQ(table().coin, 2000);
    // (1,500 - 500) / 100 = 10 stops, so the handle is pulled back from 15 to 10. That move must
    // not be taken for a new bet, which is why the bet is still checked as 2,000 above.
    EXPECT_EQ(slider().maxValue(), 10);
    EXPECT_EQ(slider().value(), 10);
    expectLook(false);
    // Puts the bet back to 500, so that the step further down asks for 500 + 100 = 600.
    table().Reset();
    UserProfileManager::setCoins(300);
    d_.step();
    expectLook(false);
    EXPECT_TRUE(active("ShortfallRow"));
    EXPECT_FALSE(slider().interactable);
    // A step says why too.
    table().IncrDecrChip(100);
    expectRefusal("Not enough coins for a bet of 600: you have 300");

    // Should a bet above the balance reach a match anyway, the match refuses it.
    GameController::setBetCoins(0);
    // Called directly because the button cannot be clicked with this balance.
    table().OnClickPlay(0);
    EXPECT_EQ(GameController::BetCoins(), 500);
    ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == "Game"; }, 30));
    ASSERT_TRUE(d_.runUntil([&] { return d_.engine().activeSceneName() == "Menu"; }, 5));
    EXPECT_TRUE(log_->contains("Sorry You Dont have Enough Coins to play"));
    // The refused match must not have taken a stake.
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
