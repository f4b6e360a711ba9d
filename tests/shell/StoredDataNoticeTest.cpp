#include "engine/HeadlessDriver.h"
#include "profile/CoinAmount.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SqliteSettingsStore.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "shell/SceneController.h"
#include "shell/StoredDataNotice.h"
#include "tests/profile/ShownToasts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vantor {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kSavedCoins = 54321;

// The real menu on a settings file in a folder of its own, on a clock the
// test moves.
class StoredDataNoticeTest : public testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        StorageUtilities::StorageHandler::setDataFolder(dir_.path());
    }
    void TearDown() override {
        driver_.reset();
        StorageUtilities::StorageHandler::setDataFolder({});
        Log::removeSink(log_);
    }

    void saveProfile() {
        SqliteSettingsStore seed(db_);
        seed.transaction([&] {
            seed.setInt("isFirstGameLaunch", 1);
            seed.setInt("coins", kSavedCoins);
            seed.setString("UeserName", "Ada");
            seed.setString("CardBack", "0,2");
        });
    }

    void start() {
        SqliteSettingsStore::Options options;
        options.clock = [this] { return now_; };
        options.busyTimeoutMs = 20;
        options.retryBusyTimeoutMs = 5;
        EngineOptions engineOptions;
        engineOptions.settings = std::make_unique<SqliteSettingsStore>(db_, options);
        engineOptions.seed = 7;
        driver_ = std::make_unique<HeadlessDriver>(std::move(engineOptions));
        SceneCatalog::registerAll(driver_->engine());
        ASSERT_TRUE(d().loadScene(SceneCatalog::homeScene()));
        d().step(3);
    }

    HeadlessDriver& d() { return *driver_; }
    bool noticeShown() { return d().find("StoredDataNotice") != nullptr; }

    test::TempDir dir_;
    fs::path db_ = dir_.path() / "settings.db";
    std::chrono::steady_clock::time_point now_{};
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(StoredDataNoticeTest, ADamagedSavedGameIsRecoveredAndSaidOnceInTheMenu) {
    saveProfile();
    {
        // The file's header overwritten: SQLite no longer takes it for a database.
        std::fstream file(db_, std::ios::in | std::ios::out | std::ios::binary);
        file.write(std::string(100, '\x5A').data(), 100);
    }
    start();

    EXPECT_EQ(d().text("MenuCoins"), CoinAmount::format(kSavedCoins));
    EXPECT_EQ(d().text("MenuUserName"), "Ada");
    EXPECT_EQ(d().engine().settings().getString("CardBack"), "0,2");
    EXPECT_EQ(d().text("CoinsCaption"), StoredDataNotice::kCoinsCaption);

    ASSERT_TRUE(noticeShown());
    const SettingsStore::StartTrouble trouble = d().engine().settings().startTrouble();
    ASSERT_EQ(trouble.kind, SettingsStore::StartTrouble::Kind::Recovered);
    EXPECT_TRUE(fs::exists(trouble.file));
    EXPECT_EQ(d().text("StoredDataTitle"), "Your saved game was repaired");
    const std::string said = d().text("StoredDataText");
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_NE(said.find("kept as\n" + trouble.file), std::string::npos) << said;
    // Nothing lost to the new player's start: the recovered profile stands.
    EXPECT_FALSE(log_->contains("beside a stored profile"));

    ASSERT_TRUE(d().click("StoredDataOkButton"));
    d().step();
    EXPECT_FALSE(noticeShown());
    // Once a run: the menu opened again says nothing more.
    ASSERT_TRUE(d().loadScene("CustomeTable"));
    d().step(2);
    ASSERT_TRUE(d().loadScene(SceneCatalog::homeScene()));
    d().step(3);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(d().text("MenuCoins"), CoinAmount::format(kSavedCoins));
}

// A data folder the game cannot read (here the file is held locked by
// another program, which the store meets the same way as a folder of
// another user): no balance is passed off as the player's, the menu says
// where the folder is and that nothing is saved, and what the session does
// never replaces the saved game once the folder answers.
TEST_F(StoredDataNoticeTest, AnUnreadableFolderShowsNoMadeUpBalanceAndOverwritesNothing) {
    saveProfile();
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &locker), SQLITE_OK);
    // The file keeps a write-ahead log, where another program's write lock
    // stops no reader: this one shuts readers out too.
    ASSERT_EQ(sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    start();

    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(d().text("StoredDataTitle"), "Playing without saving");
    const std::string said = d().text("StoredDataText");
    EXPECT_NE(said.find(dir_.path().string()), std::string::npos) << said;
    EXPECT_NE(said.find("can't be read"), std::string::npos) << said;
    EXPECT_NE(said.find("practice coins"), std::string::npos) << said;
    // The coins on show are marked as the session's own, never as a balance.
    EXPECT_EQ(d().text("CoinsCaption"), StoredDataNotice::kPracticeCaption);
    EXPECT_NE(d().text("MenuCoins"), CoinAmount::format(kSavedCoins));
    // No promise that the session will be saved later.
    for (const auto& toast : testsupport::shownToasts(d().engine()))
        EXPECT_NE(toast.text, SceneController::kSavingPausedText);

    ASSERT_TRUE(d().click("StoredDataOkButton"));
    d().step();
    ASSERT_TRUE(d().click("ProfileButton"));
    d().step();
    EXPECT_EQ(d().text("TotalCoins").rfind("Practice coins: ", 0), 0u) << d().text("TotalCoins");
    // The table says so too.
    ASSERT_TRUE(d().loadScene("Game"));
    EXPECT_EQ(d().text("MyCoinText").rfind("Practice: ", 0), 0u) << d().text("MyCoinText");
    ASSERT_TRUE(d().loadScene("Menu"));
    UserProfileManager::addCoins(-500);  // a bet, say

    // The folder answers; the session goes on as it was, unsaved.
    sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    for (int i = 0; i < 3; ++i) {
        now_ += std::chrono::seconds(61);
        d().step(2);
    }
    UserProfileManager::addCoins(1000);  // and its payout
    d().step(2);
    EXPECT_EQ(d().text("CoinsCaption"), StoredDataNotice::kPracticeCaption);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "not written over them"));
    for (const auto& toast : testsupport::shownToasts(d().engine()))
        EXPECT_NE(toast.text, SceneController::kSavingPausedText);
    driver_.reset();

    SqliteSettingsStore reopened(db_);
    EXPECT_EQ(reopened.getInt("coins"), kSavedCoins);
    EXPECT_EQ(reopened.getString("UeserName"), "Ada");
    EXPECT_EQ(reopened.getString("CardBack"), "0,2");
    EXPECT_EQ(reopened.startTrouble().kind, SettingsStore::StartTrouble::Kind::None);
}

}  // namespace
}  // namespace vantor
