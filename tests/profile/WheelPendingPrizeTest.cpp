/*
 * Checks that a prize won on the wheel is paid once, even when the scene is left or the process
 * dies before the payment. A record stored under WheelPendingPrize::kKey carries the prize, the
 * day and, once it has been worked out, the balance after payment; loading the wheel's scene
 * settles the record and removes it. The tests either write the settings themselves or spin
 * through the driver, then start the program again on the same SQLite file and compare coins, day
 * and record. Balance and spin flag are read through static members, after a start has loaded the
 * Wheel scene.
 */
#include "profile/WheelPendingPrize.h"

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Scene.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/WallClock.h"
#include "profile/FortuneWheelManager.h"
#include "profile/UserProfileManager.h"
#include "scenes/FortuneWheelPanel.h"
#include "tests/profile/ProfileScene.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantor {
namespace {

constexpr int kStartBalance = 10000;  // a new player's
// The day of the month is what the records and "LastDaySpinn" hold, so a 5 in the tables below
// means today and a 4 an earlier day.
const DateTime kSpinDay{2025, 3, 5, 10, 0, 0};

// One start of the program on a settings database: a menu reduced to the
// profile and the wheel, and an empty scene to leave to.
class WheelStart {
public:
    explicit WheelStart(const std::filesystem::path& database, std::optional<std::uint32_t> seed = std::nullopt)
        : driver_(options(database, seed)) {
        // Set before any scene can be loaded, so that the wheel sees the 5th whatever the real
        // date is.
        WallClock::set(kSpinDay);
        // The lambda keeps this, so a WheelStart has to stay where it was constructed.
        driver_.registerScene("Wheel", [this](Scene& scene) {
            // One start may load this scene twice, as the test that leaves and returns does, so
            // the profile is reset before it is built again.
            profile_ = {};
            profile_.build(scene);
            scene.add(FortuneWheelPanel::build({}));
        });
        driver_.registerScene("Elsewhere", [](Scene&) {});
    }

    HeadlessDriver& d() { return driver_; }
    SettingsStore& settings() { return driver_.engine().settings(); }

private:
    // Static because it runs while driver_ is still being initialised, before there is a complete
    // object to call it on.
    static EngineOptions options(const std::filesystem::path& database, std::optional<std::uint32_t> seed) {
        EngineOptions o;
        o.settings = std::make_unique<SqliteSettingsStore>(database);
        o.seed = seed;
        return o;
    }

    HeadlessDriver driver_;
    testsupport::ProfileScene profile_;
};

class WheelPendingPrizeTest : public ::testing::Test {
protected:
    // Log is shared by the whole process, so TearDown has to take the sink out again, or later
    // tests would go on writing into it.
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }

    // gtest constructs a new fixture for each test, and with it a new dir_, so a balance left by
    // one test is not the start of another.
    std::filesystem::path database() const { return dir_.path() / "settings.db"; }

    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    test::TempDir dir_;
};

// The refused texts pin the ranges: days 0 and 32 fail while 31 passes, and prizes 0 and 1001 fail
// while the next test pays out 1000.
TEST_F(WheelPendingPrizeTest, RecordsRoundTripAndDamagedTextsAreRefused) {
    const WheelPendingPrize::Record paying{700, 5, 10700};
    EXPECT_EQ(WheelPendingPrize::format(paying), "700,5,10700");
    const auto back = WheelPendingPrize::parse("700,5,10700");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->prize, 700);
    EXPECT_EQ(back->day, 5);
    EXPECT_EQ(back->balanceAfter, 10700);
    // A missing third field gives an empty balance, not a zero; that separates a spin still
    // turning from one whose payment has begun.
    EXPECT_FALSE(WheelPendingPrize::parse("100,31")->balanceAfter);

    // 99999999999 does not fit a 32-bit int, so overflow must count as damage, and "700 ,5" shows
    // that a blank is not skipped.
    for (const char* damaged : {"", "700", "700,", ",5", "abc,5", "700,0", "700,32", "0,5", "1001,5", "-5,5",
                                "700,5,-1", "700,5,x", "700,5,1,2", "700 ,5", "99999999999,5"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(WheelPendingPrize::parse(damaged));
    }
}

// Every state a kill can leave between the writes of a spin and of its
// payment, and what the next start must make of it.
TEST_F(WheelPendingPrizeTest, TheNextStartFinishesWhateverAKillLeft) {
    struct Case {
        const char* name;
        std::optional<std::string> record;  // stored "WheelPendingPrize"
        int storedDay;                      // stored "LastDaySpinn", 0 for none
        int storedCoins;
        int expectedCoins;
        int expectedDay;
    };
    // With "500,5" the prize goes on top of the stored coins, 10000 + 500 = 10500. With
    // "500,5,10500" the target is already fixed, so stored coins of 10000 and of 10500 both end at
    // 10500 and nothing is added twice. Near the top, 2147483000 + 1000 would pass the largest
    // 32-bit int, so the balance stops at 2147483647.
    const Case cases[] = {
        {"killed before the spin's day was stored", "500,5", 0, 10000, 10500, 5},
        {"killed during the turn", "500,5", 5, 10000, 10500, 5},
        {"killed after the paying balance was noted", "500,5,10500", 5, 10000, 10500, 5},
        {"killed after the coins went in", "500,5,10500", 5, 10500, 10500, 5},
        {"a balance at the top stays there", "1000,5", 5, 2147483000, 2147483647, 5},
        {"nothing pending", std::nullopt, 4, 10000, 10000, 4},
        {"a damaged record pays nothing", "lots,of,coins", 4, 10000, 10000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(database());
        {
            // Closed at the end of this block, before the program opens the same file.
            SqliteSettingsStore store(database());
            store.setInt("isFirstGameLaunch", 1);
            store.setInt("coins", c.storedCoins);
            // A day of 0 stores no key at all, which is what a kill before the day's write leaves
            // behind.
            if (c.storedDay) store.setInt("LastDaySpinn", c.storedDay);
            if (c.record) store.setString(WheelPendingPrize::kKey, *c.record);
        }
        for (int start = 0; start < 2; ++start) {  // the second start must change nothing
            WheelStart program(database());
            ASSERT_TRUE(program.d().loadScene("Wheel"));
            EXPECT_EQ(UserProfileManager::Coins(), c.expectedCoins) << "start " << start;
            EXPECT_EQ(program.settings().getInt("coins"), c.expectedCoins);
            EXPECT_EQ(program.settings().getInt("LastDaySpinn"), c.expectedDay);
            EXPECT_FALSE(program.settings().hasKey(WheelPendingPrize::kKey));
            EXPECT_EQ(FortuneWheelManager::isSpinAvailable, c.expectedDay != 5) << "the 5th's spin is used";
        }
    }
    EXPECT_TRUE(log_->contains(LogLevel::Error, "\"lots,of,coins\" is damaged"));
}

TEST_F(WheelPendingPrizeTest, LeavingTheSceneMidSpinPaysAtOnce) {
    WheelStart program(database(), 7);
    ASSERT_TRUE(program.d().loadScene("Wheel"));
    FortuneWheelManager::instance->ShowWheel(true);
    ASSERT_TRUE(program.d().click("SpinButton"));
    // Copied now because the amount depends on the spin and the stored record is gone once it is
    // paid.
    const auto record = WheelPendingPrize::read(program.settings());
    ASSERT_TRUE(record) << "the prize is stored when the spin starts";
    program.d().runSeconds(1);
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance);

    ASSERT_TRUE(program.d().loadScene("Elsewhere"));
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + record->prize);
    EXPECT_FALSE(program.settings().hasKey(WheelPendingPrize::kKey));
    ASSERT_TRUE(program.d().loadScene("Wheel"));
    EXPECT_EQ(UserProfileManager::Coins(), kStartBalance + record->prize) << "paid once";
}

TEST_F(WheelPendingPrizeTest, ASpinCutOffBySigkillPaysExactlyOnceAtTheNextStart) {
    // Forked before this test opens the database, because an SQLite connection must not be carried
    // into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        {
            WheelStart program(database(), 11);
            // A failed assertion in the child would not reach the parent, so each failure gets its
            // own exit code: 4 for the scene, 5 for the click, 6 for a wheel that is not turning,
            // 3 for a kill that did not work. _exit also skips the exit handlers inherited from
            // the parent.
            if (!program.d().loadScene("Wheel")) _exit(4);
            FortuneWheelManager::instance->ShowWheel(true);
            if (!program.d().click("SpinButton")) _exit(5);
            program.d().runSeconds(1.5);  // well inside the four-second turn
            if (!FortuneWheelManager::instance->isStarted) _exit(6);
            raise(SIGKILL);  // no destructor, no hook: the process is gone
        }
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    std::optional<WheelPendingPrize::Record> record;
    {
        SqliteSettingsStore store(database());
        EXPECT_EQ(store.getInt("coins"), kStartBalance) << "nothing was paid before the kill";
        // The day is stored before the turn ends, so a kill does not give the player a second
        // spin.
        EXPECT_EQ(store.getInt("LastDaySpinn"), 5);
        record = WheelPendingPrize::read(store);
    }
    ASSERT_TRUE(record) << "the spin's prize survived the kill";

    for (int start = 0; start < 2; ++start) {
        WheelStart program(database());
        ASSERT_TRUE(program.d().loadScene("Wheel"));
        EXPECT_EQ(program.settings().getInt("coins"), kStartBalance + record->prize) << "start " << start;
        EXPECT_FALSE(program.settings().hasKey(WheelPendingPrize::kKey));
        EXPECT_FALSE(FortuneWheelManager::isSpinAvailable) << "the day's spin was made";
    }
}

}  // namespace
}  // namespace vantor
