#pragma once

#include "engine/MemorySettingsStore.h"
#include "engine/SettingsDiskSync.h"
#include "engine/SettingsStore.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vantor {


// Settings in an SQLite database, table
//   prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT).
// Every write is its own commit, and a transaction is one commit. The file
// keeps a write-ahead log: a commit has reached the system's file cache when
// it returns, so a process killed right after a set keeps it, and a thread
// of the store's own syncs it to the disk just after (SettingsDiskSync), so
// no caller waits for the disk. On a file system without shared memory for
// the log the store falls back to a rollback journal synced at each commit.
//
// Reads are answered from memory once a key has been read: the game reads
// some values on every wait and every sound, and a query each time (three
// for a key never stored) cost most of a headless game. What this store
// writes replaces what it remembers of those keys; another program's (or
// another store's) commits to the file are noticed at most
// `kOtherWritersCheck` later, by SQLite's data version, and make it read the
// file again.
//
// Only a file that SQLite reports as not a database or corrupt (or a prefs
// table of another shape) is moved aside and a fresh one started, holding
// every row that can still be read from the old one (SettingsSalvage). A
// database that cannot be used now (permission denied, locked by another
// process, a failed write) is left alone: the values live in memory, the
// disk is tried again with a growing pause, and what changed meanwhile is
// written back when it answers. A session that could not read the file at
// start never writes over what the file turns out to hold: it goes on
// without saving. Errors are logged once per outage; nothing here throws.
class SqliteSettingsStore final : public SettingsStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Options {
        Clock clock;                 // steady clock when empty
        int busyTimeoutMs = 2000;    // wait for another process's lock at start
        int retryBusyTimeoutMs = 50; // and when trying again during play
    };

    // Creates the file and its folder if they are missing.
    explicit SqliteSettingsStore(std::filesystem::path path);
    SqliteSettingsStore(std::filesystem::path path, Options options);
    ~SqliteSettingsStore() override;

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    std::optional<Value> find(std::string_view key) const override;
    void store(std::string_view key, const Value& value) override;
    void remove(std::string_view key) override;
    void removeAll() override;

    void save() override;
    bool savingPaused() const override;
    StartTrouble startTrouble() const override;
    bool storedValuesUnread() const override;
    std::string describe(std::string_view key) const override;

    const std::filesystem::path& path() const;

    // False while the values are kept in memory only.
    bool isPersistent() const;

    // Called before every statement that changes the file; lets a test stop
    // the process in the middle of a write.
    void setWriteObserver(std::function<void()> observer);

    // Called on the disk thread before each sync and each checkpoint; lets a
    // test stop the process there. Only while the file keeps a log.
    void setSyncObserver(std::function<void(SettingsDiskSync::Step)> observer);
    // Blocks until every commit made so far is on the disk.
    void waitUntilOnDisk();
    // The disk thread's syncs of the log so far, and whether there is one.
    std::uint64_t backgroundSyncs() const;
    std::uint64_t backgroundCheckpoints() const;
    bool syncsInBackground() const;

    // How long a commit by another connection to the file may go unseen.
    static constexpr std::chrono::milliseconds kOtherWritersCheck{250};

    // The pause before the next try of an unusable disk: 1 s, doubling, at
    // most 60 s.
    static std::chrono::milliseconds retryDelay(int failedTries);

    // Where a damaged database goes: "<name>.corrupt-YYYYMMDD-HHMMSS" beside
    // it, with "-1", "-2", ... appended while that name is taken.
    static std::filesystem::path damagedFileName(const std::filesystem::path& database,
                                                 const std::tm& localTime);

protected:
    void commit(bool clearFirst, const std::vector<Change>& changes) override;

private:
    enum class OpenStatus { Ok, Damaged, Unavailable };

    OpenStatus open(std::string& problem, int busyTimeoutMs);
    // Opens, moving a damaged file aside; Unavailable when the disk cannot be used now.
    OpenStatus openOrReplace(std::string& problem, int busyTimeoutMs, bool& replaced);
    // Writes what still reads of a damaged file into the fresh one; how many values.
    std::size_t recoverFrom(const std::filesystem::path& damaged);
    // The journal and sync settings of a newly opened file; an SQLite code.
    int chooseJournal();
    bool prepare(const char* sql, sqlite3_stmt*& statement);
    void close();
    void fallBackToMemory(const std::string& reason);
    std::string lastError() const;
    void notifyWrite() const;

    // What the file holds under a key: a value, a row that cannot be read
    // as one (with its description), or no row.
    struct Row {
        std::optional<Value> value;
        std::string unreadable;
    };
    // The remembered row, read from the file the first time; nullptr when
    // the file cannot be read now (nothing is remembered then).
    const Row* row(std::string_view key) const;
    void noticeOtherWriters() const;
    // SQLite's data version of the file, which changes when another
    // connection commits; none when the file cannot be read now.
    std::optional<std::int64_t> dataVersion() const;
    void forget(bool clearFirst, const std::vector<Change>& changes);

    bool writeRow(std::string_view key, const std::optional<Value>& value, std::string& error);
    bool writeAll(bool clearFirst, const std::vector<Change>& changes, std::string& error);
    void keepInMemory(bool clearFirst, const std::vector<Change>& changes);
    void tryDiskAgain();
    void scheduleRetry();
    std::chrono::steady_clock::time_point now() const;

    std::filesystem::path path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    mutable bool readFailureLogged_ = false;
    std::function<void()> writeObserver_;
    std::unique_ptr<SettingsDiskSync> diskSync_;  // while the file keeps a log

    // The rows read from the open file, valid until this store writes them
    // or another connection commits (data version seen at the last check).
    mutable std::map<std::string, Row, std::less<>> rows_;
    mutable std::int64_t seenDataVersion_ = 0;
    mutable std::chrono::steady_clock::time_point nextDataVersionCheck_{};

    // While the disk cannot be used: the whole view, and what changed in it.
    MemorySettingsStore memory_;
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
    bool unsavedClear_ = false;
    bool diskWasRead_ = false;
    // The file answered at last with values this session never read: it is
    // left alone for the rest of the session.
    bool detached_ = false;
    StartTrouble trouble_;
    int failedTries_ = 0;
    std::chrono::steady_clock::time_point nextTry_{};
    bool retrying_ = false;
};

}  // namespace vantor
