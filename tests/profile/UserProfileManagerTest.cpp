/*
 * Tests the player profile against a real SQLite settings file: first start, later starts, damaged
 * rows, and the name field with its panel. Most tests play two runs on one database, closing the
 * first before the second opens, so the second sees what was really stored. The profile values are
 * static and are filled when the menu's panel has its first frame, so a run has to open the menu,
 * or call loadProfile, before they mean anything. The damage tests change the file with plain SQL
 * between two runs and compare the rows before and after.
 */
#include "tests/support/TempDir.h"
#include "profile/CoinAmount.h"
#include "profile/UserProfileManager.h"

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SqliteSettingsStore.h"
#include "tests/profile/ProfileScene.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;
using testsupport::ProfileScene;

// One run of the game on a settings database that outlives it, so a second
// run sees exactly what the first one committed.
class GameRun {
public:
    // The scene builder captures this object's address, so a GameRun must stay where it was
    // created and not be copied or moved.
    explicit GameRun(const fs::path& database)
        : driver_(EngineOptions{std::make_unique<SqliteSettingsStore>(database), std::nullopt}) {
        driver_.registerScene("Menu", [this](Scene& s) { scene.build(s); });
    }

    // Opens the menu: the panel is created and has had its first frame.
    void openMenu() { ASSERT_TRUE(driver_.loadScene("Menu")); }

    HeadlessDriver& driver() { return driver_; }
    SettingsStore& settings() { return driver_.engine().settings(); }

    // Declared before the driver, so it is destroyed after it: the engine is gone before the
    // struct its scene was built into. Its pointers are of use once the menu has been built.
    ProfileScene scene;

private:
    HeadlessDriver driver_;
};

class UserProfileManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }
    fs::path database() const { return folder_ / "prefs.sqlite"; }

    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    // Has to come before folder_, which is a reference to the path held inside it.
    test::TempDir temp_;
    const fs::path& folder_ = temp_.path();
};

// Compares every text of the panel and the menu at once, so a change to one value that disturbs
// another is caught. The menu shows the bare number of coins, the panel the same number behind
// "Coins: ".
void expectShown(const ProfileScene& s, std::int32_t coins, std::int32_t matches, std::int32_t wins,
                 std::int32_t collected, const std::string& name, const std::string& menuName) {
    EXPECT_EQ(s.totalCoins->text, "Coins: " + CoinAmount::format(coins));
    EXPECT_EQ(s.menuCoins->text, CoinAmount::format(coins));
    EXPECT_EQ(s.totalMatches->text, "Games played: " + std::to_string(matches));
    EXPECT_EQ(s.totalWins->text, "Games won: " + std::to_string(wins));
    EXPECT_EQ(s.totalCollected->text, "Coins won: " + CoinAmount::format(collected));
    EXPECT_EQ(s.nameText->text, name);
    EXPECT_EQ(s.menuName->text, menuName);
}

TEST_F(UserProfileManagerTest, FirstStartSetsUpANewPlayerAndTheNextStartReadsItBack) {
    {
        // The inner block closes this run and its database before the second run opens the same
        // file.
        GameRun first(database());
        first.openMenu();
        // The panel shows the placeholder itself, while the menu does not take it for a name and
        // says "Player".
        expectShown(first.scene, 10000, 0, 0, 0, "Enter Your Name", "Player");
        EXPECT_EQ(UserProfileManager::Coins(), 10000);
        SettingsStore& s = first.settings();
        EXPECT_EQ(s.getInt("isFirstGameLaunch"), 1);
        EXPECT_EQ(s.getInt("coins"), 10000);
        EXPECT_EQ(s.getString("UeserName"), "Enter Your Name");
        for (const char* key : {"match", "win", "winCoin"}) {
            SCOPED_TRACE(key);
            // getInt returns 0 for a missing key too, so hasKey is needed to show that the zeros
            // were really written.
            EXPECT_TRUE(s.hasKey(key));
            EXPECT_EQ(s.getInt(key), 0);
        }

        // The match and the panel change the values through the properties.
        UserProfileManager::setCoins(UserProfileManager::Coins() - 2700);
        UserProfileManager::setTotalMatches(4);
        UserProfileManager::setMatchWin(3);
        UserProfileManager::setWinCoin(2500);
        first.scene.nameInput->setText("Ravi");
        // Setting the text is not enough; EditName is what takes the name over and stores it.
        first.scene.profile->EditName();
    }

    GameRun second(database());
    // Until the panel's first frame the values read 0.
    EXPECT_EQ(UserProfileManager::Coins(), 0);
    second.openMenu();
    expectShown(second.scene, 7300, 4, 3, 2500, "Ravi", "Ravi");
    EXPECT_EQ(UserProfileManager::TotalMatches(), 4);
    EXPECT_EQ(UserProfileManager::MatchWin(), 3);
    EXPECT_EQ(UserProfileManager::WinCoin(), 2500);
    EXPECT_EQ(second.scene.profile->isFirstGameLaunch, 1);
}

TEST_F(UserProfileManagerTest, PanelShowsTheHeldValuesWhenCreated) {
    GameRun run(database());
    // Loaded by hand so that setCoins has a profile to change before any panel exists.
    UserProfileManager::loadProfile();
    UserProfileManager::setCoins(420);
    // Goes to the engine directly, because the driver's loadScene would also give the panel its
    // first frame. The texts must be right from the moment it is created.
    run.driver().engine().loadScene("Menu");
    run.driver().engine().frame(0);  // loads the scene; the panel has not had a frame yet
    EXPECT_EQ(run.scene.totalCoins->text, "Coins: 420");
    EXPECT_EQ(run.scene.nameText->text, "Enter Your Name");
    EXPECT_EQ(run.scene.menuName->text, "Player") << "the placeholder is not a name";
}

TEST_F(UserProfileManagerTest, NegativeBalanceIsStoredAsZero) {
    struct Case {
        std::int32_t set;
        std::int32_t stored;
    };
    // Covers both ends of the 32-bit range and the values next to zero: everything below 0 becomes
    // 0, and the largest balance is kept as it is.
    const Case cases[] = {{-50, 0}, {-1, 0}, {std::numeric_limits<std::int32_t>::min(), 0}, {0, 0}, {1, 1},
                          {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}};
    GameRun run(database());
    run.openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        UserProfileManager::setCoins(c.set);
        // Refreshes the texts at once, without waiting for a frame.
        run.scene.profile->UpdateProfile();
        EXPECT_EQ(UserProfileManager::Coins(), c.stored);
        EXPECT_EQ(run.settings().getInt("coins"), c.stored);
        EXPECT_EQ(run.scene.totalCoins->text, "Coins: " + CoinAmount::format(c.stored));
    }
}

TEST_F(UserProfileManagerTest, ReturningPlayerWithMissingEntriesReadsZeroAndEmptyName) {
    GameRun run(database());
    // The flag alone, with no values beside it: the player counts as returning, so he gets zeros
    // and an empty name and not the 10,000 coins of a new player.
    run.settings().setInt("isFirstGameLaunch", 1);
    run.openMenu();
    expectShown(run.scene, 0, 0, 0, 0, "", "Player");
    // Reading a missing balance must not write one.
    EXPECT_FALSE(run.settings().hasKey("coins"));
}

TEST_F(UserProfileManagerTest, LoadProfileFollowsTheStartUpRule) {
    struct Case {
        const char* what;
        // Empty means the key is not stored at all, which is a different case from a stored 0.
        std::optional<std::int32_t> flag;  // stored "isFirstGameLaunch", if any
        std::int32_t coinsAfter;
        std::int32_t flagAfter;
        std::string nameAfter;
    };
    const Case cases[] = {
        {"very first start", std::nullopt, 10000, 1, "Enter Your Name"},
        {"flag 0 is a new player", 0, 10000, 1, "Enter Your Name"},
        {"returning player", 1, 1234, 1, "Mira"},
        // A damaged flag beside a stored profile keeps the profile.
        {"unknown flag keeps the profile", 7, 1234, 7, "Mira"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so no settings are left from the one before.
        Engine engine;
        SettingsStore& s = engine.settings();
        if (c.flag) s.setInt("isFirstGameLaunch", *c.flag);
        // The new-player cases store nothing beside the flag. That matters for flag 0: with a
        // profile beside it, it would count as damaged and the profile would be kept, as the
        // damage test below shows.
        if (c.flag && *c.flag != 0) {
            s.setInt("coins", 1234);
            s.setString("UeserName", "Mira");
        }
        UserProfileManager::loadProfile();
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        // The unknown 7 is left as it was, not put right to 1.
        EXPECT_EQ(s.getInt("isFirstGameLaunch"), c.flagAfter);
        EXPECT_EQ(s.getString("UeserName"), c.nameAfter);
    }
}

// The profile's rows as the file holds them, for "nothing else changed".
std::vector<std::string> profileRows(const fs::path& database) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    // quote() turns SQL NULL into a word and text into a quoted form, so rows that differ in type
    // also differ here. For the name, the length and the first 40 characters stand in for a text
    // that can be a megabyte long. The fixed order lets two results be compared directly.
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT key, kind, quote(ival), quote(rval), length(sval), substr(sval, 1, 40) "
                                 "FROM prefs WHERE key IN ('isFirstGameLaunch', 'coins', 'match', 'win', 'winCoin', "
                                 "'UeserName', 'DP') ORDER BY key",
                                 -1, &select, nullptr),
              SQLITE_OK);
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < 6; ++i) {
            // A null pointer here means the column is SQL NULL; it is written as "-", because
            // building a string from null is not allowed.
            const unsigned char* text = sqlite3_column_text(select, i);
            row += (text ? reinterpret_cast<const char*>(text) : "-") + std::string("|");
        }
        rows.push_back(row);
    }
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// Writes past the settings store, which would not produce such rows itself. Call it while no run
// has the database open.
void damage(const fs::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // On failure SQLite puts its message into a buffer of its own, which has to be released with
    // sqlite3_free; that call accepts null as well, so it needs no test.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every key of the profile, damaged every way a file can hold it: the value
// shown is the documented fallback, the log names the key, and nothing
// stored is rewritten (the damaged row stays for the next real change).
TEST_F(UserProfileManagerTest, DamagedStoredValuesFallBackWithALogLineAndNothingElseChanges) {
    // The defaults are the values stored in the first run below, so a case names just the one
    // value its damage changes.
    struct Shown {
        std::int32_t coins = 4321, matches = 7, wins = 3, collected = 900;
        std::string name = "Mira";
    };
    struct Case {
        const char* key;
        std::string set;  // what the row is set to (SQL after SET)
        Shown shown;
        // A part of the expected warning. Some cases give no more than the key and "holds", which
        // leaves the wording of the value open.
        const char* logged;
    };
    const std::string huge = "'" + std::string(1u << 20, 'z') + "'";
    // Takes the default values, lets the case change what it needs and returns the copy, so each
    // expectation fits on the line of its case.
    auto with = [](auto change) {
        Shown s;
        change(s);
        return s;
    };
    const auto noCoins = with([](Shown& s) { s.coins = 0; });
    // In these rows kind 1 goes with ival, kind 2 with rval and kind 3 with sval; 9 belongs to
    // none. Text that is a whole number is still used, so '500' gives 500, while 'lots' gives 0.
    // 2147483648 is one more than a 32-bit integer holds and also gives 0. A damaged first-start
    // flag changes no value shown, because the stored profile wins over it.
    const Case cases[] = {
        {"coins", "kind = 3, ival = NULL, sval = 'lots'", noCoins, "\"coins\" holds text \"lots\"; using 0"},
        {"coins", "kind = 3, ival = NULL, sval = '500'", with([](Shown& s) { s.coins = 500; }), "\"coins\" holds text \"500\"; using 500"},
        {"coins", "ival = NULL", noCoins, "\"coins\" holds unreadable row of kind 1 holding NULL; using 0"},
        {"coins", "ival = 2147483648", noCoins, "\"coins\" holds"},
        {"coins", "ival = -500", noCoins, "\"coins\" holds integer -500; using 0"},
        {"coins", "kind = 2, ival = NULL, rval = 12.5", noCoins, "\"coins\" holds"},
        {"coins", "kind = 3, ival = NULL, sval = " + huge, noCoins, "\"coins\" holds"},
        {"coins", "kind = 9", noCoins, "\"coins\" holds unreadable row of kind 9"},
        {"match", "ival = -1", with([](Shown& s) { s.matches = 0; }), "\"match\" holds integer -1"},
        {"match", "ival = 99999999999", with([](Shown& s) { s.matches = 0; }), "\"match\" holds"},
        {"win", "kind = 3, ival = NULL, sval = 'x'", with([](Shown& s) { s.wins = 0; }), "\"win\" holds text"},
        {"winCoin", "ival = NULL", with([](Shown& s) { s.collected = 0; }), "\"winCoin\" holds unreadable row of kind 1 holding NULL"},
        {"UeserName", "kind = 1, ival = 5, sval = NULL", with([](Shown& s) { s.name = ""; }), "\"UeserName\" holds integer 5"},
        {"UeserName", "sval = NULL", with([](Shown& s) { s.name = ""; }), "\"UeserName\" holds unreadable row of kind 3 holding NULL"},
        {"UeserName", "sval = " + huge, with([](Shown& s) { s.name = std::string(20, 'z'); }), "the stored name (1048576 bytes)"},
        // A damaged first-start flag beside a real balance keeps the balance.
        {"isFirstGameLaunch", "kind = 3, ival = NULL, sval = 'yes'", {}, "\"isFirstGameLaunch\" holds text \"yes\" beside a stored profile"},
        {"isFirstGameLaunch", "ival = NULL", {}, "\"isFirstGameLaunch\" holds unreadable row of kind 1 holding NULL beside a stored profile"},
        {"isFirstGameLaunch", "ival = 2147483648", {}, "beside a stored profile; keeping the profile"},
        {"isFirstGameLaunch", "ival = 0", {}, "\"isFirstGameLaunch\" holds integer 0 beside a stored profile"},
        {"DP", "ival = -3", {}, "\"DP\" holds integer -3; using 0"},
        {"DP", "kind = 3, ival = NULL, sval = " + huge, {}, "\"DP\" holds text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.set.substr(0, 60));
        // Each case starts from a new file, so damage does not add up.
        fs::remove(database());
        {
            GameRun run(database());
            run.openMenu();
            UserProfileManager::setCoins(4321);
            UserProfileManager::setTotalMatches(7);
            UserProfileManager::setMatchWin(3);
            UserProfileManager::setWinCoin(900);
            run.settings().setString("UeserName", "Mira");
            run.settings().setInt("DP", 2);
        }
        // An ASSERT inside damage() leaves that function alone; this wrapper ends the test as well
        // when the file could not be opened.
        ASSERT_NO_FATAL_FAILURE(damage(database(), "UPDATE prefs SET " + c.set + " WHERE key = '" + c.key + "'"));
        // Taken after the damage and before the second run, so any repair or default written by
        // that run would show up as a difference.
        const auto before = profileRows(database());
        log_->clear();
        {
            GameRun run(database());
            run.openMenu();
            // A name that could not be read leaves the player unnamed: "Player" on the menu.
            expectShown(run.scene, c.shown.coins, c.shown.matches, c.shown.wins, c.shown.collected, c.shown.name,
                        c.shown.name.empty() ? "Player" : c.shown.name);
            EXPECT_EQ(UserProfileManager::Coins(), c.shown.coins);
            EXPECT_TRUE(log_->contains(LogLevel::Warning, c.logged));
        }
        // Read when the second run has closed the file, which includes anything it might write
        // while shutting down.
        EXPECT_EQ(profileRows(database()), before);
    }
}

// Names within the bound are stored and shown exactly as typed; longer ones
// are cut to the bound, control characters dropped, and a blank one keeps
// the stored name.
TEST_F(UserProfileManagerTest, NamesAreStoredAndShownVerbatimWithinTheBound) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The bound is 20 characters. "x'); DROP TABLE p;--" has exactly 20 and is kept whole; the
    // Robert line is longer and ends after "TABLE", its 20th. Quotes, backslashes and the padding
    // spaces are kept, while the line break is dropped and its two words join.
    const Case cases[] = {
        {"", "Enter Your Name"},
        {"  padded  ", "  padded  "},
        {"x'); DROP TABLE p;--", "x'); DROP TABLE p;--"},
        {"Robert'); DROP TABLE prefs;--", "Robert'); DROP TABLE"},
        {"\"quoted\" \\back\\slash", "\"quoted\" \\back\\slash"},
        {"Zoë 李 🂡", "Zoë 李 🂡"},
        {"two\nlines", "twolines"},
        {std::string(10000, 'x'), std::string(20, 'x')},
    };
    for (const Case& c : cases) {
        const std::string& name = c.kept;
        SCOPED_TRACE(c.typed.substr(0, 40));
        fs::remove(database());
        {
            GameRun run(database());
            run.openMenu();
            // The same order as a player: open the panel, open the name field, type, confirm.
            run.scene.profile->OnClick();
            run.scene.profile->OnClickNameEdit();
            run.scene.nameInput->setText(c.typed);
            run.scene.profile->EditName();
            EXPECT_EQ(run.scene.profile->name, name);
            EXPECT_EQ(run.scene.nameText->text, name);
            // A blank name keeps the player unnamed: the menu calls him "Player".
            EXPECT_EQ(run.scene.menuName->text, c.typed.empty() ? std::string("Player") : name);
            EXPECT_EQ(run.settings().getString("UeserName"), name);
        }
        // Lives until the end of the loop body, so it is closed before the next case removes the
        // file.
        GameRun next(database());
        next.openMenu();
        EXPECT_EQ(next.scene.nameText->text, name);
    }
}

TEST_F(UserProfileManagerTest, NamesTypedOrStoredAreCutToTwentyCharacters) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    // Written as bytes so that the count is plain: 22 of them are 66 bytes, and the 20 that are
    // kept are 60. A cut at 20 bytes would split the seventh character.
    const std::string han = "\xe6\x9d\x8e";  // one character of three bytes
    std::string twentyHan;
    for (int i = 0; i < 20; ++i) twentyHan += han;
    const Case cases[] = {
        {"ten thousand letters", std::string(10000, 'x'), std::string(20, 'x')},
        {"wide characters are counted, not bytes", twentyHan + han + han, twentyHan},
        {"a few megabytes", std::string(4u << 20, 'y'), std::string(20, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Typed into the name field.
        fs::remove(database());
        {
            GameRun run(database());
            run.openMenu();
            run.scene.profile->OnClick();
            run.scene.profile->OnClickNameEdit();
            run.scene.nameInput->setText(c.name);
            run.scene.profile->EditName();
            EXPECT_EQ(run.scene.nameText->text, c.shown);
            EXPECT_EQ(run.settings().getString("UeserName"), c.shown);
        }
        // Stored by someone else: shown cut at every start, said in the log.
        {
            GameRun run(database());
            // Written straight to the store without opening the menu, so EditName does not get the
            // chance to cut it.
            run.settings().setString("UeserName", c.name);
        }
        log_->clear();
        GameRun next(database());
        next.openMenu();
        EXPECT_EQ(next.scene.nameText->text, c.shown);
        EXPECT_EQ(next.scene.menuName->text, c.shown);
        // The log gives the size in bytes of the name as stored, not as shown: 66 for the wide
        // characters, although 20 characters appear on the panel.
        EXPECT_TRUE(log_->contains(LogLevel::Warning, "the stored name (" + std::to_string(c.name.size()) + " bytes)"));
    }
}

TEST_F(UserProfileManagerTest, PanelOpensEditsAndClosesByButtonOrBackKey) {
    GameRun run(database());
    run.openMenu();
    ProfileScene& s = run.scene;
    s.profile->OnClick();
    EXPECT_TRUE(s.panel->activeSelf());

    s.profile->OnClickNameEdit();
    // The text and the input field take each other's place: one of the two is shown at a time, and
    // every way of leaving the edit has to bring the text back.
    EXPECT_FALSE(s.nameText->gameObject().activeSelf());
    EXPECT_TRUE(s.nameInput->gameObject().activeSelf());
    s.nameInput->setText("Asha");
    s.profile->EditName();
    EXPECT_TRUE(s.nameText->gameObject().activeSelf());
    EXPECT_FALSE(s.nameInput->gameObject().activeSelf());

    s.profile->OnClickNameEdit();
    // Closes the panel in the middle of an edit. The field has to be put away too, or the next
    // opening would start in edit mode.
    s.profile->GoBack();
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(s.nameText->gameObject().activeSelf());
    EXPECT_FALSE(s.nameInput->gameObject().activeSelf());

    s.profile->OnClick();
    s.profile->OnClickNameEdit();
    // The back key has to do the same as GoBack, down to ending the edit.
    run.driver().pressKey(Key::Escape);
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(s.nameText->gameObject().activeSelf());
    EXPECT_FALSE(s.nameInput->gameObject().activeSelf());
    // Closing without confirming keeps the old name.
    EXPECT_EQ(run.settings().getString("UeserName"), "Asha");
}

}  // namespace
}  // namespace vantor
