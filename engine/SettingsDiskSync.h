#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace vantor {

// The disk half of a settings database in WAL mode with synchronous=NORMAL.
// Its store commits on the game's thread: the transaction's frames are in
// the write-ahead log, in the system's file cache, before the commit
// returns, so a killed process keeps it. Getting them onto the disk itself
// (against a power cut) is this thread's work: after each commit it syncs
// the log, one sync for however many commits came meanwhile, and when the
// log has grown it copies it into the database (a checkpoint, on a
// connection of its own). No frame of the game waits for the disk.
//
// A power cut can lose only commits whose sync had not finished, each whole
// or not at all: SQLite's log frames carry checksums and a commit mark, and
// a log read after the cut ends at the last whole commit.
class SettingsDiskSync {
public:
    // Pages in the log before it is copied into the database (SQLite's own
    // automatic checkpoint waits for 1000).
    static constexpr int kCheckpointPages = 256;

    // For the database at `database`, whose log is "<database>-wal".
    explicit SettingsDiskSync(std::filesystem::path database);
    // Syncs what was committed before and stops.
    ~SettingsDiskSync();
    SettingsDiskSync(const SettingsDiskSync&) = delete;
    SettingsDiskSync& operator=(const SettingsDiskSync&) = delete;

    // The store's connection has committed a transaction; its log now holds
    // `logPages` pages.
    void committed(int logPages);
    // Blocks until everything committed before the call is on the disk.
    void waitUntilSynced();
    // Syncs of the log and checkpoints done so far.
    std::uint64_t syncs() const;
    std::uint64_t checkpoints() const;

    // Over the whole process, for measuring: commits seen, and the syncs
    // these threads made themselves (of logs and their folders; SQLite's
    // own, in checkpoints, are not among them).
    struct Totals {
        std::uint64_t commits = 0;
        std::uint64_t syncs = 0;
    };
    static Totals totals();
    enum class Step { Sync, Checkpoint };
    // Called on the thread before each sync and each checkpoint; lets a test
    // stop the process there.
    void setObserver(std::function<void(Step)> observer);

private:
    void run();
    void syncLog();
    void checkpoint();

    std::filesystem::path database_;
    std::filesystem::path log_;
    int logFd_ = -1;
    bool folderSynced_ = false;
    sqlite3* db_ = nullptr;  // the thread's own connection, for checkpoints

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable synced_;
    std::uint64_t committedCount_ = 0;
    std::uint64_t syncedCount_ = 0;
    int logPages_ = 0;
    std::uint64_t syncs_ = 0;
    std::uint64_t checkpoints_ = 0;
    bool stop_ = false;
    std::function<void(Step)> observer_;
    std::thread thread_;
};

}  // namespace vantor
