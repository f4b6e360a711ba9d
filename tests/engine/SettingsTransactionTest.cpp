#include "tests/support/TempDir.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/MemorySettingsStore.h"
#include "engine/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// One store of each kind, so the transaction rules are checked on both.
std::vector<std::pair<std::string, std::function<std::unique_ptr<SettingsStore>(const fs::path&)>>> stores() {
    // The memory store ignores the directory, while the SQLite one keeps its file there. Tests
    // declare the TempDir before the store, so that the store is destroyed first.
    return {
        {"memory", [](const fs::path&) { return std::make_unique<MemorySettingsStore>(); }},
        {"sqlite", [](const fs::path& dir) { return std::make_unique<SqliteSettingsStore>(dir / "s.db"); }},
    };
}

TEST(SettingsTransaction, WritesAreSeenInsideAndLandTogether) {
    for (const auto& [name, make] : stores()) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::unique_ptr<SettingsStore> store = make(dir.path());
        store->setInt("coins", 100);
        store->setString("gone", "x");
        store->transaction([&] {
            store->setInt("coins", store->getInt("coins") + 50);
            EXPECT_EQ(store->getInt("coins"), 150);
            EXPECT_FALSE(store->find("day").has_value());  // not yet in the store itself
            store->setString("day", "2026-12-25");
            store->deleteKey("gone");
            EXPECT_FALSE(store->hasKey("gone"));
            store->transaction([&] { store->setInt("streak", 3); });  // joins the outer one
            // The inner call has returned, yet find() still misses its key, while getInt() and
            // hasKey() above do see pending changes. The end of a nested transaction therefore
            // commits nothing; that waits for the outer one.
            EXPECT_FALSE(store->find("streak").has_value());
            EXPECT_TRUE(store->inTransaction());
        });
        EXPECT_FALSE(store->inTransaction());
        EXPECT_EQ(store->getInt("coins"), 150);
        EXPECT_EQ(store->getString("day"), "2026-12-25");
        EXPECT_EQ(store->getInt("streak"), 3);
        EXPECT_FALSE(store->hasKey("gone"));
    }
}

TEST(SettingsTransaction, AThrowingChangeKeepsNothing) {
    for (const auto& [name, make] : stores()) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::unique_ptr<SettingsStore> store = make(dir.path());
        store->setInt("coins", 100);
        // The exception has to reach the caller as well as cancel the changes. An overwrite, a
        // wipe and a new key are all pending when it is thrown.
        EXPECT_THROW(store->transaction([&] {
            store->setInt("coins", 0);
            store->deleteAll();
            store->setInt("other", 1);
            throw std::runtime_error("payout failed");
        }),
                     std::runtime_error);
        EXPECT_EQ(store->getInt("coins"), 100);
        EXPECT_FALSE(store->hasKey("other"));
        // And the store is usable afterwards, outside any transaction.
        store->setInt("after", 2);
        EXPECT_EQ(store->find("after").has_value(), true);
    }
}

TEST(SettingsTransaction, DeleteAllInsideATransactionClearsFirst) {
    for (const auto& [name, make] : stores()) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::unique_ptr<SettingsStore> store = make(dir.path());
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->transaction([&] {
            store->deleteAll();
            EXPECT_FALSE(store->hasKey("a"));
            // Written after the wipe, so it must survive the commit. If the wipe were applied
            // last, b would be lost along with a.
            store->setInt("b", 5);
        });
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_EQ(store->getInt("b"), 5);
    }
}

// A child process writes a transaction of five keys and is killed with
// SIGKILL before the k-th statement that changes the file; the file then
// holds all five or none.
TEST(SettingsTransaction, AKillAtAnyWriteLeavesAllOrNothing) {
    TempDir dir;
    const fs::path path = dir.path() / "s.db";
    int kills = 0;
    // There is no end condition: k grows until a child outlives its own writes, so the loop finds
    // the number of writes by itself.
    for (int k = 1;; ++k) {
        // Rounds must not see each other's data, so the file is made anew with coins at 10. The
        // seeding store is closed before the fork because an SQLite connection must not be carried
        // into a child process.
        fs::remove(path);
        { SqliteSettingsStore seed(path); seed.setInt("coins", 10); }
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SqliteSettingsStore store(path);
            int writes = 0;
            // SIGKILL cannot be caught, so no destructor or rollback code runs in the child. With
            // k = 3, two counted statements have run and the third does not start. The observer is
            // set after opening, which keeps statements run by the constructor out of the count.
            store.setWriteObserver([&] {
                if (++writes == k) raise(SIGKILL);
            });
            store.transaction([&] {
                store.setInt("coins", 510);
                for (const char* key : {"a", "b", "c", "d"}) store.setString(key, "after");
            });
            // Leaves without running destructors or the exit handlers inherited from the test
            // program. The data must therefore be in the file by the time transaction() returns.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        SqliteSettingsStore reopened(path);
        const bool after = reopened.getInt("coins") == 510;
        SCOPED_TRACE("killed before write " + std::to_string(k));
        // Rules out a third value: if coins is not 510 it must still be the seeded 10. The other
        // four keys must then agree with it.
        EXPECT_EQ(reopened.getInt("coins"), after ? 510 : 10);
        for (const char* key : {"a", "b", "c", "d"}) EXPECT_EQ(reopened.hasKey(key), after) << key;
        // A normal exit means k was larger than the number of writes, so the whole transaction
        // must be there.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(after);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_FALSE(after);  // every kill comes before the commit
        ++kills;
        ASSERT_LT(k, 50) << "the transaction never finished";
    }
    // k = 1 to 6 end in a kill and k = 7 runs through. Changing how many statements a transaction
    // issues changes this figure.
    EXPECT_EQ(kills, 6);  // five rows and the commit
}

// The disk thread syncs the log and copies it into the database after the
// commits have returned. A child commits numbered transactions, each a
// counter and a key of its own, telling the parent through a pipe which
// ones have returned; it is killed at a sync or a checkpoint of that
// thread. The file then holds every returned transaction, whole, and no
// part of a later one.
TEST(SettingsTransaction, AKillWhileTheLogIsSyncedOrCopiedLosesNoReturnedCommit) {
    using Step = SettingsDiskSync::Step;
    struct Case {
        Step step;
        int nth;
    };
    const Case cases[] = {{Step::Sync, 1}, {Step::Sync, 2}, {Step::Sync, 30}, {Step::Checkpoint, 1},
                          {Step::Checkpoint, 2}};
    constexpr int kTransactions = 1500;
    const std::string filler(1500, 'x');  // a page or so a commit, so the log is copied now and then
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step == Step::Sync ? "sync " : "checkpoint ") + std::to_string(c.nth));
        TempDir dir;
        const fs::path path = dir.path() / "s.db";
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeEnds[0]);
            SqliteSettingsStore store(path);
            if (!store.syncsInBackground()) _exit(3);
            std::atomic<int> seen{0};
            store.setSyncObserver([&](Step step) {
                if (step == c.step && ++seen == c.nth) raise(SIGKILL);
            });
            for (int i = 1; i <= kTransactions; ++i) {
                store.transaction([&] {
                    store.setInt("n", i);
                    store.setString("v" + std::to_string(i), filler);
                });
                if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(4);
                // Now and then the game's thread outruns the disk; now and
                // then it does not.
                if (i % 4 == 0) store.waitUntilOnDisk();
            }
            _exit(0);
        }
        close(pipeEnds[1]);
        int returned = 0;
        for (int got = 0; read(pipeEnds[0], &got, sizeof got) == sizeof got;) returned = got;
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        SqliteSettingsStore reopened(path);
        const int n = reopened.getInt("n");
        EXPECT_GE(n, returned);
        EXPECT_LE(n, returned + 1);  // the one under way when the kill came, if it had committed
        for (int i = 1; i <= n; ++i) ASSERT_EQ(reopened.getString("v" + std::to_string(i)), filler) << i;
        EXPECT_FALSE(reopened.hasKey("v" + std::to_string(n + 1)));
    }
}

// However many commits a session makes, the log is copied into the
// database and begun again, instead of growing with them.
TEST(SettingsTransaction, TheLogStaysShortOverManyCommits) {
    TempDir dir;
    const fs::path path = dir.path() / "s.db";
    SqliteSettingsStore store(path);
    ASSERT_TRUE(store.syncsInBackground());
    const std::string filler(1500, 'x');
    for (int i = 0; i < 3000; ++i) {
        store.setString("v" + std::to_string(i % 50), filler + std::to_string(i));
        if (i % 10 == 0) store.waitUntilOnDisk();
    }
    store.waitUntilOnDisk();
    EXPECT_GE(store.backgroundCheckpoints(), 2u);
    EXPECT_LE(store.backgroundSyncs(), 3000u);
    // 3000 commits of a page or two each would be more than 12 MB.
    EXPECT_LT(fs::file_size(path.string() + "-wal"), 4u * 1024 * 1024);
    SqliteSettingsStore other(path);
    EXPECT_EQ(other.getString("v49"), filler + "2999");
}

// Holds an exclusive lock on a database from a second connection, as
// another program would. Held before the store opens the file, it can shut
// out readers too, which a write lock on a file with a write-ahead log does
// not.
class Locker {
public:
    explicit Locker(const fs::path& path, bool readersToo = false) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        if (readersToo) {
            EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Locker() { release(); }
    // Changes the file inside the held lock; they land on release.
    void run(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    void release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// Gives the outage tests a database path, a log they can search and a clock under their control.
// Log sinks are shared by the whole program, so they are cleared before and after a test.
class UnavailableStoreTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clearSinks();
        Log::addSink(log_);
    }
    void TearDown() override { Log::clearSinks(); }

    SqliteSettingsStore::Options options() {
        SqliteSettingsStore::Options o;
        // The store reads now_ through this fixture, so its pauses pass when a test adds to now_,
        // without sleeping. The short busy timeouts keep attempts on a locked file quick.
        o.clock = [this] { return now_; };
        o.busyTimeoutMs = 20;
        o.retryBusyTimeoutMs = 5;
        return o;
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(dir_.path())) found.push_back(item.path().filename());
        return found;
    }

    TempDir dir_;
    // Built from dir_, which must stay declared above it because members are initialised in that
    // order.
    fs::path path_ = dir_.path() / "s.db";
    std::chrono::steady_clock::time_point now_{};
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

// A file that cannot be read at start (locked here; a folder of another
// user is the same to the store) is never written over by the session that
// could not read it: not when it answers, not by later changes made from
// the values that session holds. That session goes on without saving.
TEST_F(UnavailableStoreTest, AFileUnreadAtStartIsNotMovedAsideNorWrittenOverWhenItAnswers) {
    { SqliteSettingsStore seed(path_); seed.setInt("coins", 7777); seed.setInt("isFirstGameLaunch", 1); }
    auto locker = std::make_unique<Locker>(path_, true);

    SqliteSettingsStore store(path_, options());
    EXPECT_TRUE(store.savingPaused());
    EXPECT_TRUE(store.storedValuesUnread());
    const SettingsStore::StartTrouble trouble = store.startTrouble();
    EXPECT_EQ(trouble.kind, SettingsStore::StartTrouble::Kind::Unreadable);
    EXPECT_EQ(trouble.file, path_.string());
    EXPECT_EQ(log_->count(LogLevel::Error, "cannot be opened now"), 1u);
    // Nothing moved aside: the file and the locker's log stay as they are.
    for (const fs::path& file : files()) EXPECT_TRUE(file == "s.db" || file == "s.db-wal") << file;

    // The session goes on in memory; the disk is tried only after the pause.
    store.setInt("coins", 10000);
    now_ += std::chrono::milliseconds(500);
    store.save();
    EXPECT_TRUE(store.savingPaused());

    locker->release();
    now_ += std::chrono::seconds(1);
    store.save();
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "not written over them"));
    // The session keeps what it showed, and keeps it to itself.
    EXPECT_EQ(store.getInt("coins"), 10000);
    EXPECT_TRUE(store.savingPaused());
    EXPECT_TRUE(store.storedValuesUnread());
    store.setInt("coins", 10500);
    store.transaction([&] { store.setInt("isFirstGameLaunch", 1); store.setString("UeserName", "Guest"); });
    for (int i = 0; i < 3; ++i) {
        now_ += std::chrono::seconds(61);
        store.save();
    }
    EXPECT_EQ(store.getInt("coins"), 10500);
    EXPECT_EQ(log_->count(LogLevel::Error, "s.db"), 1u);

    SqliteSettingsStore reopened(path_);
    EXPECT_EQ(reopened.getInt("coins"), 7777);
    EXPECT_FALSE(reopened.hasKey("UeserName"));
    EXPECT_FALSE(reopened.storedValuesUnread());
    EXPECT_EQ(reopened.startTrouble().kind, SettingsStore::StartTrouble::Kind::None);
}

// With nothing stored behind it (the file did not exist yet), the session
// that could not open it is the first one, and is saved when it can be.
TEST_F(UnavailableStoreTest, AnEmptyFileUnreadAtStartTakesTheSessionWhenItAnswers) {
    { SqliteSettingsStore seed(path_); }
    auto locker = std::make_unique<Locker>(path_, true);
    SqliteSettingsStore store(path_, options());
    ASSERT_TRUE(store.storedValuesUnread());
    store.setInt("coins", 10000);
    locker->release();
    now_ += std::chrono::seconds(1);
    store.save();
    EXPECT_FALSE(store.savingPaused());
    EXPECT_FALSE(store.storedValuesUnread());
    SqliteSettingsStore reopened(path_);
    EXPECT_EQ(reopened.getInt("coins"), 10000);
}

TEST_F(UnavailableStoreTest, WritesDuringAnOutageAreWrittenBackWhenTheDiskAnswers) {
    SqliteSettingsStore store(path_, options());
    store.setInt("coins", 500);
    store.setString("gone", "x");
    ASSERT_FALSE(store.savingPaused());

    auto locker = std::make_unique<Locker>(path_);
    store.setInt("coins", 900);  // fails: locked
    EXPECT_TRUE(store.savingPaused());
    EXPECT_EQ(store.getInt("coins"), 900);
    store.transaction([&] {
        store.setInt("coins", 1200);
        store.deleteKey("gone");
    });
    // Failed tries while the lock stays: each pause longer, no new log lines.
    for (int i = 0; i < 5; ++i) {
        // Longer than the 60-second cap on the pause, so each save() is due for a real attempt
        // however many have failed before.
        now_ += std::chrono::seconds(61);
        store.save();
        EXPECT_TRUE(store.savingPaused());
    }
    EXPECT_EQ(log_->count(LogLevel::Error, "s.db"), 1u);
    EXPECT_EQ(store.getInt("coins"), 1200);

    locker->release();
    now_ += std::chrono::seconds(61);
    store.save();
    EXPECT_FALSE(store.savingPaused());
    EXPECT_TRUE(log_->contains(LogLevel::Info, "can be written again"));

    // A second store reads the file itself, so values kept in the first store's memory cannot make
    // these checks pass. The deletion made during the outage has to arrive too.
    SqliteSettingsStore reopened(path_);
    EXPECT_EQ(reopened.getInt("coins"), 1200);
    EXPECT_FALSE(reopened.hasKey("gone"));
}

// Values read before an outage are not trusted after it: the file may have
// been changed by whoever held it, and what is read then is the file's,
// with this session's own changes written back over it.
TEST_F(UnavailableStoreTest, AfterAnOutageReadsSeeTheFileAsItIsThen) {
    SqliteSettingsStore store(path_, options());
    store.setInt("coins", 500);
    store.setInt("level", 1);
    store.setString("name", "Ana");
    // These reads, including the one that finds no theme, give the store a chance to remember
    // answers that the locker then makes out of date.
    EXPECT_EQ(store.getInt("level"), 1);
    EXPECT_EQ(store.getString("name"), "Ana");
    EXPECT_FALSE(store.hasKey("theme"));

    auto locker = std::make_unique<Locker>(path_);
    store.setInt("coins", 900);  // fails: locked
    ASSERT_TRUE(store.savingPaused());
    EXPECT_EQ(store.getInt("coins"), 900);
    EXPECT_EQ(store.getInt("level"), 1);
    // Changes one value that was read and adds one that was found missing. Both are committed by
    // release(), before the store tries again.
    locker->run("UPDATE prefs SET ival = 7 WHERE key = 'level';"
                "INSERT INTO prefs VALUES('theme', 1, 3, NULL, NULL);");
    locker->release();

    // Exactly the first pause of 1000 ms, so a retry is due when the pause has just run out, not
    // some time later.
    now_ += std::chrono::seconds(1);
    store.save();
    ASSERT_FALSE(store.savingPaused());
    // The merge goes key by key: coins was changed here, so 900 replaces the file's 500, while
    // level and theme come from the file.
    EXPECT_EQ(store.getInt("coins"), 900);
    EXPECT_EQ(store.getInt("level"), 7);
    EXPECT_EQ(store.getInt("theme"), 3);
    EXPECT_EQ(store.getString("name"), "Ana");

    SqliteSettingsStore reopened(path_);
    EXPECT_EQ(reopened.getInt("coins"), 900);
    EXPECT_EQ(reopened.getInt("level"), 7);
}

// The delay is 1000 ms doubled for each further try. Try 6 gives 32000; try 7 would give 64000 and
// is cut to 60000. Try 40 checks that the cap holds where plain doubling would leave the 32-bit
// range.
TEST(SettingsRetryDelay, DoublesFromOneSecondUpToAMinute) {
    const std::vector<std::pair<int, long>> table = {{1, 1000}, {2, 2000}, {3, 4000}, {6, 32000}, {7, 60000}, {40, 60000}};
    for (const auto& [tries, ms] : table)
        EXPECT_EQ(SqliteSettingsStore::retryDelay(tries).count(), ms) << tries;
}

TEST_F(UnavailableStoreTest, DescribeNamesWhatARowHolds) {
    {
        SqliteSettingsStore seed(path_);
        seed.setInt("fine", 5);
        seed.setString("name", "Ana");
    }
    // The odd rows are inserted with plain SQL, past the store's own setters. 2147483648 is one
    // more than a signed 32-bit integer can hold, and SQLite lets a column keep text such as 'abc'
    // whatever its declared type, unless the table is strict.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('null', 1, NULL, NULL, NULL);"
                           "INSERT INTO prefs VALUES('big', 1, 2147483648, NULL, NULL);"
                           "INSERT INTO prefs VALUES('textint', 1, 'abc', NULL, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqliteSettingsStore store(path_);
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fine", "integer 5"},
        {"name", "text \"Ana\""},
        {"missing", "missing"},
        {"null", "unreadable row of kind 1 holding NULL"},
        {"big", "unreadable row of kind 1 holding integer 2147483648"},
        {"textint", "unreadable row of kind 1 holding text \"abc\""},
    };
    for (const auto& [key, expected] : table) EXPECT_EQ(store.describe(key), expected) << key;
}

}  // namespace
}  // namespace vantor
