/*
 * Plays the fortune wheel in a headless scene with scripted draws and a set clock, and checks when
 * a spin is offered, where the wheel stops and what it pays. WheelRig holds one engine with its
 * own settings; openWheel enters the scene, pressSpin queues a draw and clicks, and the run
 * helpers advance frames until the turn, and then the count-up, are done. The random source, the
 * clock and the wheel's instance are global, so keep one rig alive at a time and call openWheel
 * before touching the wheel.
 */
#include "profile/FortuneWheelManager.h"
#include "profile/CoinAmount.h"
#include "profile/WheelPrizeTable.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "profile/UserProfileManager.h"
#include "scenes/FortuneWheelPanel.h"
#include "tests/profile/ProfileScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The wheel's draws, in order; a draw nobody scripted is a fault of its own.
class ScriptedDraws final : public RandomSource {
public:
    std::deque<int> draws;
    // The bounds are checked on each draw, so a changed sector count or a stray draw from
    // elsewhere fails here. Without a script it still returns a valid index, letting the test run
    // on after the failure.
    int range(int minInclusive, int maxExclusive) override {
        EXPECT_EQ(minInclusive, 0);
        EXPECT_EQ(maxExclusive, WheelPrizeTable::kSectors);
        if (draws.empty()) {
            ADD_FAILURE() << "an unscripted draw";
            return minInclusive;
        }
        const int d = draws.front();
        draws.pop_front();
        return d;
    }
    float value() override {
        ADD_FAILURE() << "the wheel asked for a real";
        return 0;
    }
};

// One application start with a menu reduced to the profile and the wheel.
// Each openWheel() is a fresh start-up of the wheel (the menu entered again).
class WheelRig {
public:
    WheelRig() {
        Random::setSource(draws_);
        driver_.registerScene("Wheel", [this](Scene& scene) {
            profile_ = {};
            profile_.build(scene);
            scene.add(FortuneWheelPanel::build([this] { ++videoRequests; }));
        });
    }
    // The source is global; taking it out here keeps a later test from drawing from this rig's
    // script.
    ~WheelRig() { Random::setSource(nullptr); }

    HeadlessDriver& d() { return driver_; }
    SettingsStore& settings() { return driver_.engine().settings(); }
    FortuneWheelManager& wheel() { return *FortuneWheelManager::instance; }

    // The wheel's scene entered at that moment, with the panel open.
    void openWheel(const DateTime& at) {
        // The clock comes first because the wheel compares today with the stored day while it is
        // being opened.
        WallClock::set(at);
        ASSERT_TRUE(driver_.loadScene("Wheel"));
        ASSERT_TRUE(FortuneWheelManager::instance);
        wheel().ShowWheel(true);
    }

    bool canSpin() { return driver_.clickable("SpinButton"); }

    // Presses the spin button with the draw of that sector index.
    void pressSpin(int index) {
        // Queued first, since the click itself makes the draw: finalAngle can be read as soon as
        // this returns.
        draws_->draws.push_back(index);
        ASSERT_TRUE(driver_.click("SpinButton"));
    }

    void runToStop() {
        // One second of slack beyond the spin's length; a wheel that never stops fails here
        // instead of hanging the test.
        ASSERT_TRUE(driver_.runUntil([this] { return !wheel().isStarted; }, FortuneWheelManager::kSpinSeconds + 1));
    }

    // The count-up at rest: it runs half a second after the stop.
    void runToRest() {
        runToStop();
        driver_.runSeconds(1);
    }

    void spin(int index) {
        pressSpin(index);
        runToRest();
    }

    std::string coinText() { return driver_.text("RewardedCoinText"); }

    // Degrees between the wheel picture's rotation and a turn of zDegrees.
    float wheelOffFrom(float zDegrees) {
        GameObject* circle = driver_.find("Circle");
        // Comparing rotations and not numbers makes whole turns drop out: -2172 and -12 differ by
        // six turns and count as the same position.
        return Quaternion::angle(circle->transform().localRotation, Quaternion::euler({0, 0, zDegrees}));
    }

    int videoRequests = 0;
    testsupport::ProfileScene profile_;

private:
    HeadlessDriver driver_;
    std::shared_ptr<ScriptedDraws> draws_ = std::make_shared<ScriptedDraws>();
};

constexpr int kStartBalance = 10000;  // a new player's
// The exact stored text, with both the number and the flag as strings; the tests compare it whole,
// so a change of spacing or order in the stored form fails them.
constexpr const char* kEmptyCounter = R"({"progress":"0","isClaimed":"False"})";

std::string counterWithProgress(int n) { return R"({"progress":")" + std::to_string(n) + R"(","isClaimed":"False"})"; }

class FortuneWheelTest : public ::testing::Test {
protected:
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }

    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(FortuneWheelTest, NewPlayerMaySpinAtOnceAndNotAgainThatDay) {
    WheelRig rig;
    rig.openWheel({2025, 3, 5, 10, 0, 0});
    // A missing key reads as day 0, which no date has, so a new player's first spin is available.
    EXPECT_FALSE(rig.settings().hasKey(FortuneWheelManager::LastDaySpin));
    EXPECT_TRUE(log_->contains("Spinner lastDay: 0"));
    EXPECT_TRUE(log_->contains("isSpinAvailable:True"));
    EXPECT_TRUE(rig.canSpin());

    rig.pressSpin(4);
    EXPECT_FALSE(rig.canSpin()) << "the button is off for the whole spin";
    // The day is stored at the press, not at the stop, so the spin counts as used while the wheel
    // is still turning.
    EXPECT_EQ(rig.settings().getInt("LastDaySpinn"), 5);
    rig.runToRest();
    EXPECT_FALSE(rig.canSpin());

    log_->clear();
    rig.openWheel({2025, 3, 5, 22, 0, 0});
    EXPECT_TRUE(log_->contains("Spinner lastDay: 5"));
    EXPECT_TRUE(log_->contains("ToDay: 2025-03-05 22:00:00"));
    EXPECT_TRUE(log_->contains("isSpinAvailable:False"));
    EXPECT_FALSE(FortuneWheelManager::isSpinAvailable);
    EXPECT_FALSE(rig.canSpin());
}

TEST_F(FortuneWheelTest, AvailabilityGoesByTheDayOfTheMonthOfTheLastSpin) {
    struct Between {
        DateTime at;
        bool spins;
    };
    struct Case {
        const char* what;
        DateTime spinAt;
        std::optional<Between> between;
        DateTime nextOpening;
        bool available;
    };
    // Only the day number is compared: a spin on 5 March blocks 5 April and even 5 March of the
    // next year. In the last case the spin on the 20th overwrites the stored 5 with 20, so 5 April
    // is open again.
    const Case cases[] = {
        {"later the same day", {2025, 3, 5, 10, 0, 0}, {}, {2025, 3, 5, 23, 59, 59}, false},
        {"after midnight", {2025, 3, 5, 23, 59, 0}, {}, {2025, 3, 6, 0, 0, 30}, true},
        {"the 5th of the next month", {2025, 3, 5, 12, 0, 0}, {}, {2025, 4, 5, 12, 0, 0}, false},
        {"the 5th of a year later", {2025, 3, 5, 12, 0, 0}, {}, {2026, 3, 5, 12, 0, 0}, false},
        {"another day of the next month", {2025, 3, 5, 12, 0, 0}, {}, {2025, 4, 6, 12, 0, 0}, true},
        // Only a spin writes the day: opening the wheel without spinning leaves the 5th stored.
        {"opened on the 20th without a spin", {2025, 3, 5, 12, 0, 0}, Between{{2025, 3, 20, 9, 0, 0}, false},
         {2025, 4, 5, 12, 0, 0}, false},
        {"spun again on the 20th", {2025, 3, 5, 12, 0, 0}, Between{{2025, 3, 20, 9, 0, 0}, true},
         {2025, 4, 5, 12, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelRig rig;
        rig.openWheel(c.spinAt);
        rig.spin(0);
        if (c.between) {
            rig.openWheel(c.between->at);
            ASSERT_TRUE(rig.canSpin());
            if (c.between->spins) rig.spin(0);
        }
        rig.openWheel(c.nextOpening);
        EXPECT_EQ(rig.canSpin(), c.available);
        EXPECT_EQ(FortuneWheelManager::isSpinAvailable, c.available);
    }
}

TEST_F(FortuneWheelTest, EachSectorStopsOnItsLandingAngleAndPaysItsPrize) {
    struct Case {
        int index;
        float sectorAngle;
        float finalAngle;
        float landing;
        int coins;
    };
    // sectorAngle is 30 * (index + 1), and finalAngle is five full turns plus that angle plus 12
    // degrees, all negative. For index 0 that is -(1800 + 30 + 12) = -1842, which rests at -1842 +
    // 1800 = -42. For index 11 it is -(1800 + 360 + 12) = -2172, where a sixth full turn drops out
    // and leaves -12.
    const Case cases[] = {
        {0, 30, -1842, -42, 100},    {1, 60, -1872, -72, 300},    {2, 90, -1902, -102, 700},
        {3, 120, -1932, -132, 100},  {4, 150, -1962, -162, 200},  {5, 180, -1992, -192, 900},
        {6, 210, -2022, -222, 100},  {7, 240, -2052, -252, 300},  {8, 270, -2082, -282, 500},
        {9, 300, -2112, -312, 100},  {10, 330, -2142, -342, 200}, {11, 360, -2172, -12, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sector " + std::to_string(static_cast<int>(c.sectorAngle)));
        WheelRig rig;
        rig.openWheel({2025, 3, 5, 10, 0, 0});
        ASSERT_EQ(UserProfileManager::Coins(), kStartBalance);

        rig.pressSpin(c.index);
        EXPECT_EQ(rig.wheel().sectorsAngles[static_cast<std::size_t>(c.index)], c.sectorAngle);
        EXPECT_EQ(rig.wheel().finalAngle, c.finalAngle);
        rig.runToRest();

        // The landing angle is compared exactly, since the prize is looked up by angle, while the
        // picture's rotation gets a small tolerance for rounding.
        EXPECT_EQ(rig.wheel().startAngle, c.landing);
        EXPECT_LT(rig.wheelOffFrom(c.landing), 0.05f);
        EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + c.coins);
        EXPECT_EQ(rig.settings().getInt("coins"), kStartBalance + c.coins);
        EXPECT_EQ(rig.profile_.menuCoins->text, CoinAmount::format(kStartBalance + c.coins)) << "the menu is refreshed";
        EXPECT_EQ(rig.coinText(), CoinAmount::format(c.coins));
    }
}

TEST(WheelPrizeTableTest, AStopOffTheTablePays300) {
    // -2172 is the unreduced form of -12, which pays 1000, so the table must be asked with the
    // full turns already taken out. The neighbours -11 and -13 show that a near miss does not
    // match.
    for (int angle : {0, -11, -13, -41, -360, 12, -2172}) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(WheelPrizeTable::coinsAt(angle), 300);
    }
}

TEST_F(FortuneWheelTest, TheTurnEasesInAndOutOverFourSecondsThenStopsOnce) {
    WheelRig rig;
    rig.openWheel({2025, 3, 5, 10, 0, 0});
    rig.settings().setString("101", kEmptyCounter);
    rig.pressSpin(11);  // 0 to -2172 degrees
    const int framesPerSecond = 60;

    // Smootherstep of the four seconds: 0.1035 of the way after 1 s, half after 2 s, 0.8965 after 3 s.
    struct Point {
        int frames;
        float angle;
    };
    const Point points[] = {{60, -2172 * 0.103515625f}, {60, -2172 * 0.5f}, {60, -2172 * 0.896484375f}};
    for (const Point& p : points) {
        rig.d().step(p.frames);
        SCOPED_TRACE(rig.wheel().currentLerpRotationTime);
        EXPECT_TRUE(rig.wheel().isStarted);
        EXPECT_LT(rig.wheelOffFrom(p.angle), 0.5f);
    }
    // The points above used 180 frames and these 58 make 238, two short of the 240 in four
    // seconds. The three below carry it to 241, just past the end.
    rig.d().step(framesPerSecond - 2);
    EXPECT_TRUE(rig.wheel().isStarted) << "stops only after four seconds";
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance) << "nothing is paid before the stop";

    rig.d().step(3);
    EXPECT_FALSE(rig.wheel().isStarted);
    // The last frame may overshoot four seconds, so the timer is held at exactly the spin's
    // length, which puts the wheel on its final angle.
    EXPECT_EQ(rig.wheel().currentLerpRotationTime, FortuneWheelManager::kSpinSeconds);
    EXPECT_LT(rig.wheelOffFrom(-2172), 0.05f);
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + 1000);

    rig.d().runSeconds(10);
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + 1000) << "paid once";
    EXPECT_EQ(rig.settings().getString("101"), counterWithProgress(1)) << "counted once";
    EXPECT_LT(rig.wheelOffFrom(-12), 0.05f) << "the wheel rests where it stopped";
}

TEST_F(FortuneWheelTest, CountUpRisesToThePrizeInHalfASecond) {
    WheelRig rig;
    rig.openWheel({2025, 3, 5, 10, 0, 0});
    rig.pressSpin(5);  // 900
    rig.runToStop();

    std::vector<int> shown;
    // 40 frames are two thirds of a second, longer than the count-up. Reading the label with stoi
    // works because 900 has no thousands separator; "1,100" would be read as 1.
    for (int frame = 0; frame < 40; ++frame) {
        shown.push_back(std::stoi(rig.coinText()));
        rig.d().step();
    }
    EXPECT_EQ(shown.back(), 900);
    EXPECT_EQ(std::stoi(rig.coinText()), 900);
    bool between = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(shown[i], 0);
        EXPECT_LE(shown[i], 900);
        if (i > 0) {
            EXPECT_GE(shown[i], shown[i - 1]) << "counts up only";
        }
        between = between || (shown[i] > 0 && shown[i] < 900);
    }
    EXPECT_TRUE(between) << "the label counts, it does not jump";
    const auto firstFull = std::find(shown.begin(), shown.end(), 900) - shown.begin();
    EXPECT_LE(firstFull, 33) << "done within half a second of frames";
}

TEST_F(FortuneWheelTest, RewardedSpinReenablesTheButtonWithoutChangingTheStoredDay) {
    WheelRig rig;
    rig.openWheel({2025, 3, 5, 23, 50, 0});
    rig.settings().setString("101", kEmptyCounter);
    EXPECT_EQ(rig.d().find("SpinVideoButton"), nullptr) << "no offer while the day's spin is there";
    rig.spin(0);  // 100
    ASSERT_FALSE(rig.canSpin());
    ASSERT_TRUE(rig.d().click("SpinVideoButton"));
    EXPECT_EQ(rig.videoRequests, 1);

    // The video ends after midnight; the wheel object lives on.
    WallClock::advanceSeconds(20 * 60);
    // This is the call that grants the spin after a video. It is now 00:10 on the 6th, yet the
    // stored day stays 5 until the button is pressed.
    rig.wheel().AvailSpin();
    EXPECT_TRUE(rig.canSpin());
    EXPECT_EQ(rig.d().find("SpinVideoButton"), nullptr);
    EXPECT_EQ(rig.settings().getInt("LastDaySpinn"), 5) << "untouched until the spin is made";

    rig.spin(11);  // 1000, counted on from the 100 of the first spin
    EXPECT_EQ(rig.settings().getInt("LastDaySpinn"), 6);
    EXPECT_EQ(rig.coinText(), "1,100");
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + 1100);
    EXPECT_EQ(rig.settings().getString("101"), counterWithProgress(2));
    EXPECT_FALSE(rig.canSpin());

    rig.openWheel({2025, 3, 6, 8, 0, 0});
    EXPECT_FALSE(rig.canSpin()) << "the extra spin used up the 6th";
}

TEST_F(FortuneWheelTest, ASpinCannotBeStartedTwiceAtOnce) {
    WheelRig rig;
    rig.openWheel({2025, 3, 5, 10, 0, 0});
    rig.pressSpin(2);  // 700
    rig.d().runSeconds(1);

    rig.wheel().AvailSpin();  // a video finished during the spin
    EXPECT_FALSE(rig.canSpin());
    // The handler is called past the disabled button. It must return before drawing, since a
    // second draw would fail the script and could move finalAngle away from -1902.
    rig.wheel().TurnWheel();  // would draw again; the script holds no second draw
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "already spinning"));
    EXPECT_EQ(rig.wheel().finalAngle, -1902);

    rig.runToRest();
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + 700);
    EXPECT_TRUE(rig.canSpin()) << "the granted spin is there once the wheel stands";
}

TEST_F(FortuneWheelTest, ClosingThePanelMidSpinStillPaysOnceAndOpeningShowsZero) {
    WheelRig rig;
    rig.openWheel({2025, 3, 5, 10, 0, 0});
    rig.pressSpin(8);  // 500
    rig.d().runSeconds(1);
    // Closing hides the canvas but the turn goes on, so the prize of 500 is paid with no panel on
    // the screen.
    ASSERT_TRUE(rig.d().click("WheelCloseButton"));
    EXPECT_EQ(rig.d().find("SpinnerCanvas"), nullptr);

    rig.d().runSeconds(10);
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + 500);

    // Opening puts the label back to 0 and grants nothing, so the button stays off once the day's
    // spin is used.
    rig.wheel().ShowWheel(true);
    EXPECT_NE(rig.d().find("SpinnerCanvas"), nullptr);
    EXPECT_EQ(rig.coinText(), "0");
    EXPECT_FALSE(rig.canSpin());
}

}  // namespace
}  // namespace vantor
