/*
 * Moves the disk work of a settings database onto one background thread, so the committing thread
 * never waits for it. committed() only raises a counter under the mutex and wakes run(), which
 * takes the current count as its target, works with the mutex released, then publishes the target
 * as syncedCount_ and wakes the waiters. The log descriptor, the folder flag and the database
 * connection belong to that thread alone and take no lock.
 */
#include "engine/SettingsDiskSync.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

std::atomic<std::uint64_t> g_commits{0};
std::atomic<std::uint64_t> g_syncs{0};

}  // namespace

SettingsDiskSync::Totals SettingsDiskSync::totals() {
    return {g_commits.load(std::memory_order_relaxed), g_syncs.load(std::memory_order_relaxed)};
}

SettingsDiskSync::SettingsDiskSync(std::filesystem::path database)
    : database_(std::move(database)), log_(database_.string() + "-wal") {
    thread_ = std::thread([this] { run(); });
}

SettingsDiskSync::~SettingsDiskSync() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // run() leaves its loop only when no commit is outstanding, so this join can last for a sync
    // and a checkpoint. The closes below must follow it, because the thread uses both handles
    // without the lock.
    thread_.join();
    if (logFd_ >= 0) ::close(logFd_);
    if (db_ != nullptr) sqlite3_close(db_);
}

void SettingsDiskSync::committed(int logPages) {
    g_commits.fetch_add(1, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        ++committedCount_;
        logPages_ = logPages;
    }
    wake_.notify_one();
}

void SettingsDiskSync::waitUntilSynced() {
    std::unique_lock lock(mutex_);
    // The target is fixed on entry, so commits that arrive during the wait do not prolong it.
    const std::uint64_t target = committedCount_;
    synced_.wait(lock, [&] { return syncedCount_ >= target; });
}

std::uint64_t SettingsDiskSync::syncs() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

std::uint64_t SettingsDiskSync::checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void SettingsDiskSync::setObserver(std::function<void(Step)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void SettingsDiskSync::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || committedCount_ > syncedCount_; });
        if (committedCount_ == syncedCount_) break;  // stopping, and nothing is left
        // With committedCount_ 5 and syncedCount_ 2 the target is 5, and one pass covers three
        // commits. If two more arrive while the mutex is released, syncedCount_ still becomes 5,
        // not 7, and the loop goes round again at once.
        const std::uint64_t target = committedCount_;
        const bool longLog = logPages_ >= kCheckpointPages;
        // Copied under the mutex, so setObserver can replace the original while this copy runs
        // unlocked.
        const std::function<void(Step)> observer = observer_;
        lock.unlock();
        if (observer) observer(Step::Sync);
        syncLog();
        if (longLog) {
            if (observer) observer(Step::Checkpoint);
            checkpoint();
        }
        lock.lock();
        syncedCount_ = target;
        ++syncs_;
        if (longLog) ++checkpoints_;
        synced_.notify_all();
    }
}

void SettingsDiskSync::syncLog() {
    // The log is made again only when every connection has closed; a new
    // one (its inode differs) is opened, and its folder entry synced once.
    struct stat named {};
    if (::stat(log_.c_str(), &named) != 0) return;  // nothing committed into a log yet
    struct stat held {};
    if (logFd_ >= 0 && (::fstat(logFd_, &held) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev)) {
        ::close(logFd_);
        logFd_ = -1;
    }
    if (logFd_ < 0) {
        logFd_ = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
        folderSynced_ = false;
        if (logFd_ < 0) {
            Log::error("Settings log " + log_.string() + " cannot be opened to sync it: " + std::strerror(errno));
            return;
        }
    }
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    if (::fdatasync(logFd_) != 0)
        Log::error("Settings log " + log_.string() + " could not be synced: " + std::strerror(errno));
    if (folderSynced_) return;
    const std::filesystem::path folder = log_.has_parent_path() ? log_.parent_path() : std::filesystem::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        g_syncs.fetch_add(1, std::memory_order_relaxed);
        // A failed folder sync leaves the flag false, so the next pass tries it again.
        folderSynced_ = ::fsync(dir) == 0;
        ::close(dir);
    }
}

void SettingsDiskSync::checkpoint() {
    if (db_ == nullptr) {
        if (sqlite3_open_v2(database_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Log::warning("Settings database " + database_.string() + " cannot be opened for a checkpoint: " +
                         (db_ ? sqlite3_errmsg(db_) : "no memory"));
            // SQLite usually hands back a connection even when opening fails, and it has to be
            // closed. Resetting db_ lets a later checkpoint try again.
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        // The checkpoint syncs the log before copying it and the database after.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // Passive: it never waits for the game's connection, which may be writing.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy is not worth a warning: the frames stay in the log for a later checkpoint.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::warning("Settings database " + database_.string() + " checkpoint failed: " + sqlite3_errmsg(db_));
}

}  // namespace vantor
