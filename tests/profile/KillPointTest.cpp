// A player's data folder killed at every write of a change that moves coins
// together with other keys: afterwards the profile is before or after the
// change, never between, and the coins are what the game's accounting says.

#include "engine/HeadlessDriver.h"
#include "engine/Scene.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/WallClock.h"
#include "platform/DailyRewardCalendar.h"
#include "profile/AchievementRecord.h"
#include "profile/ThemeManager.h"
#include "profile/UserProfileManager.h"
#include "scenes/DailyRewardWindow.h"
#include "scenes/ThemeScreen.h"
#include "tests/profile/ProfileScene.h"
#include "tests/support/KillPoints.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vantor {
namespace {

namespace fs = std::filesystem;

// A returning player named Mira with `coins`, saved the way a previous run
// would have saved them.
void seedPlayer(const fs::path& database, int coins) {
    // The store is a local, so it is closed again when this function returns, before the run under
    // test works on the same file.
    SqliteSettingsStore store(database);
    // This key marks a player who already has a profile. Without it the next start would count as
    // a first one, as the first test below shows, and would not keep these coins and this name.
    store.setInt("isFirstGameLaunch", 1);
    store.setInt("coins", coins);
    store.setString("UeserName", "Mira");
}

class KillPointTest : public ::testing::Test {
protected:
    // The seed, the run and the check all use this one path, so each check reads exactly what the
    // run before it left on disk.
    fs::path database() const { return temp_.path() / "prefs.sqlite"; }
    test::TempDir temp_;
};

TEST_F(KillPointTest, AFirstStartLeavesNoProfileOrAWholeOne) {
    // These count how many kill points left the old state and how many the new one.
    int before = 0, after = 0;
    const int kills = test::forEachKillPoint(
        database(), [] {},
        [](std::unique_ptr<SqliteSettingsStore> store) {
            // The store handed in is moved into the engine, so everything the scene saves goes
            // through the store that gets killed.
            HeadlessDriver driver(EngineOptions{std::move(store), std::nullopt});
            testsupport::ProfileScene scene;
            driver.registerScene("Menu", [&](Scene& s) { scene.build(s); });
            driver.loadScene("Menu");
        },
        [&](bool finished) {
            SqliteSettingsStore store(database());
            // The launch key stands for the whole profile: if it is there, all the values below
            // must be there too, and if it is missing, none of the keys may exist.
            const bool started = store.hasKey("isFirstGameLaunch");
            if (started) {
                ++after;
                EXPECT_EQ(store.getInt("isFirstGameLaunch"), 1);
                EXPECT_EQ(store.getInt("coins"), 10000);
                EXPECT_EQ(store.getInt("match"), 0);
                EXPECT_EQ(store.getString("UeserName"), "Enter Your Name");
            } else {
                ++before;
                // Only a run that was cut short may leave no profile; one that reached its end
                // must have written it.
                EXPECT_FALSE(finished);
                for (const char* key : {"coins", "match", "win", "winCoin", "UeserName"})
                    EXPECT_FALSE(store.hasKey(key)) << key;
            }
            // The next start always finds a whole profile of 10,000 coins.
            Engine engine(EngineOptions{std::make_unique<SqliteSettingsStore>(database()), std::nullopt});
            // Both outcomes pass through here: an empty store gets a new profile and a whole one
            // is read back, and each must give 10000.
            UserProfileManager::loadProfile();
            EXPECT_EQ(UserProfileManager::Coins(), 10000);
        });
    // Without these three checks the test could pass with no kill at all, or with all the kills on
    // one side of the change.
    EXPECT_GE(kills, 1);
    EXPECT_GE(before, 1);
    EXPECT_GE(after, 1);
}

// The calendar's day, its date and the coins it pays.
TEST_F(KillPointTest, ARewardClaimPaysAndMarksTheDayTogether) {
    const DateTime today{2024, 4, 10, 12, 0, 0};
    int before = 0, after = 0;
    const int kills = test::forEachKillPoint(
        database(),
        [&] { seedPlayer(database(), 1000); },
        [&](std::unique_ptr<SqliteSettingsStore> store) {
            HeadlessDriver driver(EngineOptions{std::move(store), std::nullopt});
            testsupport::ProfileScene scene;
            driver.registerScene("Menu", [&](Scene& s) {
                scene.build(s);
                GameObject* root = s.add(DailyRewardWindow::build());
                // One known reward replaces the calendar's own list, so a claim must turn 1000
                // coins into 1500.
                root->getComponent<DailyRewardCalendar>()->rewards = {{500, "Chips", "reward/test"}};
            });
            // The date is fixed before the scene loads, so each run claims on the same day.
            WallClock::set(today);
            driver.loadScene("Menu");
            driver.runSeconds(3.1);
            // Whether the claim went through is judged from the database in the check below, not
            // from this click.
            driver.click("DailyReward/DailyRewardWindow/DailyRewardBox/ClaimButton");
        },
        [&](bool finished) {
            SqliteSettingsStore store(database());
            // The stored date decides which state is expected. A date with 1000 coins, or 1500
            // coins without a date, would be a half-made claim.
            const bool claimed = store.hasKey(DailyRewardCalendar::kLastDateKey);
            EXPECT_EQ(store.getInt("coins"), claimed ? 1500 : 1000);
            EXPECT_EQ(store.hasKey(DailyRewardCalendar::kStateKey), claimed);
            EXPECT_EQ(store.getString("UeserName"), "Mira");
            // An unclaimed day is accepted only if the run did not finish.
            EXPECT_TRUE(claimed || !finished);
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // lands in the right one.
            ++(claimed ? after : before);
        });
    EXPECT_GE(kills, 1);
    EXPECT_GE(before, 1);
    EXPECT_GE(after, 1);
}

// The price and the owned item.
TEST_F(KillPointTest, APurchaseTakesThePriceAndGivesTheItemTogether) {
    int before = 0, after = 0;
    const int kills = test::forEachKillPoint(
        database(),
        [&] { seedPlayer(database(), 5000); },
        [&](std::unique_ptr<SqliteSettingsStore> store) {
            HeadlessDriver driver(EngineOptions{std::move(store), std::nullopt});
            driver.registerScene("Menu", [](Scene& s) { s.add(ThemeScreen::build()); });
            // This scene holds only the theme screen and no ProfileScene, so the seeded balance is
            // loaded by hand before anything is bought.
            UserProfileManager::loadProfile();
            driver.loadScene("Menu");
            ThemeManager::instance->ShowScreen(true);
            // One frame has to pass after the screen is shown, so that the tiles are laid out
            // before the click.
            driver.step();
            driver.click("BackTile3");
            driver.click("BuyButton");
        },
        [&](bool finished) {
            SqliteSettingsStore store(database());
            // The owned list is written as each item number followed by a comma, so owning just
            // item 3 reads "3,". Its price is 2000, which takes 5000 coins down to 3000.
            const bool bought = store.getString("CardBack") == "3,";
            EXPECT_EQ(store.getInt("coins"), bought ? 3000 : 5000);
            // If the item is not owned the list must be empty, so any other text, such as a number
            // without its comma, fails here.
            EXPECT_TRUE(bought || store.getString("CardBack").empty());
            EXPECT_TRUE(bought || !finished);
            ++(bought ? after : before);
        });
    EXPECT_GE(kills, 1);
    EXPECT_GE(before, 1);
    EXPECT_GE(after, 1);
}

}  // namespace
}  // namespace vantor
