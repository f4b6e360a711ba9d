/*
 * Keeps the settings in an SQLite table and carries on in memory while the file cannot be used.
 * Single writes and whole transactions meet in commit(), which writes them as one SQLite
 * transaction; if that fails, the session's values move to memory_ and the changes are also noted
 * in unsaved_ for a later replay. Reads are answered from rows_ and then the file, or from memory_
 * during an outage. Whether db_ is open decides which side is in use. Later writes and save() try
 * the disk again after growing delays.
 */
#include "engine/SqliteSettingsStore.h"

#include "engine/CaseInsensitive.h"
#include "engine/Log.h"
#include "engine/SettingsSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>

namespace vantor {

namespace {

// The kind column: which of ival, rval, sval holds the value.
enum Kind : int { kKindInt = 1, kKindReal = 2, kKindText = 3 };

// kPrefsShape has to describe the same columns in the same order, or open() would take a table
// made by this statement for a damaged one.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT)";

struct ColumnShape {
    std::string_view name;
    std::string_view type;
    int notNull;
    int primaryKey;
};

// The key column has notNull 0 because table_info reports only a declared NOT NULL, and a TEXT
// PRIMARY KEY does not imply one.
constexpr std::array<ColumnShape, 5> kPrefsShape{{
    {"key", "TEXT", 0, 1},
    {"kind", "INTEGER", 1, 0},
    {"ival", "INTEGER", 0, 0},
    {"rval", "REAL", 0, 0},
    {"sval", "TEXT", 0, 0},
}};

// The text is fetched before its length, because fetching may convert the value and the byte count
// must be that of the converted text. The view points into the statement and ends with its next
// step, reset or finalize, so callers copy what they keep.
std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// SQLite binds a null pointer as NULL, which would make "" a different key
// from an empty string_view; always pass a real pointer.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets a prepared statement when a call is done with it, however it leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // Resetting ends the statement's hold on the database. Clearing the bindings matters to
    // writeRow(), which binds just the column of the value's kind and relies on the others being
    // NULL.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Reads kind, ival, rval, sval starting at column `first`; nothing when the
// row does not hold a value we can give back.
std::optional<SettingsStore::Value> decodeValue(sqlite3_stmt* statement, int first) {
    // The kind column picks the column to read, and the type stored there must agree with it.
    // SQLite does not enforce column types, so a row can claim one kind and hold another.
    switch (sqlite3_column_int(statement, first)) {
        case kKindInt: {
            if (sqlite3_column_type(statement, first + 1) != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(statement, first + 1);
            // SQLite integers have 64 bits. A stored 3000000000 does not fit the 32-bit setting
            // and makes the row unreadable instead of wrapping to a negative number.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return SettingsStore::Value{static_cast<std::int32_t>(value)};
        }
        case kKindReal:
            switch (sqlite3_column_type(statement, first + 2)) {
                case SQLITE_FLOAT:
                case SQLITE_INTEGER:
                    return SettingsStore::Value{
                        static_cast<float>(sqlite3_column_double(statement, first + 2))};
                case SQLITE_NULL:
                    // SQLite stores a NaN as NULL.
                    return SettingsStore::Value{std::numeric_limits<float>::quiet_NaN()};
                default:
                    return std::nullopt;
            }
        case kKindText:
            if (sqlite3_column_type(statement, first + 3) != SQLITE_TEXT) return std::nullopt;
            return SettingsStore::Value{std::string(columnText(statement, first + 3))};
        default:
            return std::nullopt;
    }
}

// For a log line: what a row that decodeValue cannot read holds, from the
// same columns.
std::string describeRow(sqlite3_stmt* statement, int first) {
    const int kind = sqlite3_column_int(statement, first);
    // An unknown kind is described by its sval column, so a row of kind 7 still gives a line.
    const int column = first + (kind == kKindInt ? 1 : kind == kKindReal ? 2 : 3);
    std::string held;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: held = "NULL"; break;
        case SQLITE_INTEGER: held = "integer " + std::to_string(sqlite3_column_int64(statement, column)); break;
        case SQLITE_FLOAT: held = "real " + std::to_string(sqlite3_column_double(statement, column)); break;
        case SQLITE_TEXT: held = "text \"" + std::string(columnText(statement, column).substr(0, 60)) + "\""; break;
        default: held = "a blob"; break;
    }
    return "unreadable row of kind " + std::to_string(kind) + " holding " + held;
}

// Failures that say the file itself is unusable, as opposed to the disk, the
// memory or another process being in the way.
bool meansDamaged(int code) {
    // With extended result codes on, the low byte holds the primary code: 779,
    // SQLITE_CORRUPT_INDEX, masks to 11, SQLITE_CORRUPT. Without the mask such variants would
    // count as a passing problem.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Links are not followed, so a symbolic link is not a regular file here, and neither is a missing
// path. openOrReplace() moves nothing else aside.
bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

// A dangling link counts as taken too, since the status is that of the link itself.
bool isTaken(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // A name we cannot even look at is no place to move a file to.
    return ec ? ec != std::errc::no_such_file_or_directory : std::filesystem::exists(status);
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path)
    : SqliteSettingsStore(std::move(path), Options{}) {}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (path_.has_parent_path()) {
        std::error_code ignored;  // a folder we cannot make shows up as the open failing
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }

    std::string reason;
    bool replaced = false;
    // On failure open() has already closed the connection, so fallBackToMemory() finds no rows to
    // carry over and the session starts with empty memory. diskWasRead_ staying false is what
    // later keeps tryDiskAgain() from writing over values this session never saw.
    if (openOrReplace(reason, options_.busyTimeoutMs, replaced) == OpenStatus::Ok) {
        diskWasRead_ = true;
        return;
    }
    fallBackToMemory(reason);
    trouble_ = {StartTrouble::Kind::Unreadable, path_.string(), reason, 0};
}

SqliteSettingsStore::~SqliteSettingsStore() { close(); }

// Opens the file or, if it is damaged, moves it aside and starts a fresh one with the rows
// salvaged from it. On failure db_ is closed and reason is worded to follow the file's path in a
// log line; replaced is set only when the fresh file is open.
SqliteSettingsStore::OpenStatus SqliteSettingsStore::openOrReplace(std::string& reason, int busyTimeoutMs,
                                                                   bool& replaced) {
    std::string problem;
    const OpenStatus status = open(problem, busyTimeoutMs);
    if (status == OpenStatus::Ok) return status;
    // A file that is merely locked or out of reach must stay where it is, as its values may be
    // fine once the obstacle is gone.
    if (status == OpenStatus::Unavailable || !isRegularFile(path_)) {
        reason = "cannot be opened now (" + problem + ")";
        return OpenStatus::Unavailable;
    }

    const std::filesystem::path aside = damagedFileName(path_, localNow());
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        reason = "is damaged (" + problem + ") and could not be moved to " + aside.string() + " (" +
                 ec.message() + ")";
        return OpenStatus::Unavailable;
    }
    // A journal left by the damaged file belongs with it, not with the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path sibling = path_;
        sibling += suffix;
        // The companions move before the fresh file is opened, or SQLite could find an old journal
        // beside a new database. They take the same new base name, which also lets SettingsSalvage
        // find the log next to the moved file.
        if (!isRegularFile(sibling)) continue;
        std::filesystem::path target = aside;
        target += suffix;
        std::error_code ignored;
        std::filesystem::rename(sibling, target, ignored);
    }

    std::string freshProblem;
    if (open(freshProblem, busyTimeoutMs) == OpenStatus::Ok) {
        // Needs the fresh database open, because the salvaged rows are written through its
        // prepared statements.
        const std::size_t recovered = recoverFrom(aside);
        Log::error("Settings database " + path_.string() + " is damaged; moved it to " + aside.string() +
                   " and started a fresh one with the " + std::to_string(recovered) +
                   " settings that could still be read from it");
        trouble_ = {StartTrouble::Kind::Recovered, aside.string(), problem, recovered};
        replaced = true;
        return OpenStatus::Ok;
    }
    reason = "is damaged; moved it to " + aside.string() + ", but a fresh one cannot be opened (" +
             freshProblem + ")";
    return OpenStatus::Unavailable;
}

// Writes the salvaged rows in a single transaction, so the count returned is either the full
// number or 0. A failed write does not stop the fresh database from being used, and the moved file
// still holds the rows.
std::size_t SqliteSettingsStore::recoverFrom(const std::filesystem::path& damaged) {
    std::vector<Change> changes;
    for (auto& [key, value] : SettingsSalvage::read(damaged)) changes.push_back({key, std::move(value)});
    std::string error;
    if (changes.empty() || writeAll(false, changes, error)) return changes.size();
    Log::error("Settings database " + path_.string() + ": the " + std::to_string(changes.size()) +
               " settings read from the damaged file could not be written (" + error + ")");
    return 0;
}

// Leaves either a checked connection with its statements ready, or no connection at all. Damage is
// looked for before the journal mode is set or the table created, so this function makes no change
// of its own to a file it then rejects.
SqliteSettingsStore::OpenStatus SqliteSettingsStore::open(std::string& problem, int busyTimeoutMs) {
    const auto fail = [&](int code) {
        // The message is copied before close(), as it belongs to the connection. SQLite may leave
        // no connection when it runs out of memory, and then the code alone gives the text.
        problem = db_ != nullptr ? lastError() : sqlite3_errstr(code);
        close();
        return meansDamaged(code) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another running copy of the game may be mid-write; give it a moment.
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    // The first statement that reads the file is where garbage shows up.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    // The verdict is copied before the finalize ends the statement's text. A sound database gives
    // the single row "ok"; otherwise the first row names a problem, and that is enough to reject
    // the file.
    const std::string verdict = rc == SQLITE_ROW ? std::string(columnText(check, 0)) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        problem = "integrity check: " + verdict;
        close();
        return OpenStatus::Damaged;
    }

    sqlite3_stmt* columns = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &columns, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::size_t seen = 0;
    bool shapeMatches = true;
    while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
        // Columns beyond the fifth are counted but not compared, so a table with six columns fails
        // on the count below.
        if (seen < kPrefsShape.size()) {
            const ColumnShape& want = kPrefsShape[seen];
            shapeMatches = shapeMatches && equalsIgnoringCase(columnText(columns, 1), want.name) &&
                           equalsIgnoringCase(columnText(columns, 2), want.type) &&
                           sqlite3_column_int(columns, 3) == want.notNull &&
                           sqlite3_column_int(columns, 5) == want.primaryKey;
        }
        ++seen;
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) return fail(rc);
    // No columns means there is no prefs table yet, as in a new file, and the table is created
    // further down. A table of another shape counts as damaged, since the statements below would
    // fail or misread it.
    if (seen != 0 && (seen != kPrefsShape.size() || !shapeMatches)) {
        problem = "the prefs table has an unexpected shape";
        close();
        return OpenStatus::Damaged;
    }

    rc = chooseJournal();
    if (rc != SQLITE_OK) return fail(rc);
    // Has to come before the statements are prepared, because SQLite resolves the table when it
    // compiles them.
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    if (!prepare("SELECT kind, ival, rval, sval FROM prefs WHERE key = ?1", select_) ||
        !prepare("INSERT INTO prefs(key, kind, ival, rval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                 "rval = excluded.rval, sval = excluded.sval",
                 upsert_) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", delete_) || !prepare("DELETE FROM prefs", deleteAll_) ||
        !prepare("PRAGMA data_version", dataVersion_)) {
        return fail(sqlite3_errcode(db_));
    }
    // Nothing is remembered yet: rows_ is filled only while the file is open.
    if (const std::optional<std::int64_t> version = dataVersion()) seenDataVersion_ = *version;
    // The version just read is the baseline for this connection, so the first comparison can wait
    // a full interval.
    nextDataVersionCheck_ = now() + kOtherWritersCheck;
    return OpenStatus::Ok;
}

int SqliteSettingsStore::chooseJournal() {
    // A write-ahead log where the file system allows one: a commit is then
    // one append to the log, and its sync is the disk thread's (see
    // SettingsDiskSync). Elsewhere the rollback journal, each commit synced
    // before it returns.
    std::string mode;
    int rc = sqlite3_exec(
        db_, "PRAGMA journal_mode=WAL",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) return rc;
    if (!equalsIgnoringCase(mode, "wal")) {
        Log::info("Settings database " + path_.string() + " keeps a rollback journal (journal mode " + mode + ")");
        return sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    // With a write-ahead log, NORMAL leaves out the sync at each commit. A power cut can then lose
    // the latest commits but does not damage the database, and diskSync_ takes care of syncing
    // them.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    diskSync_ = std::make_unique<SettingsDiskSync>(path_);
    // Replaces SQLite's automatic checkpoint, which would sync on this thread.
    sqlite3_wal_hook(
        db_,
        [](void* sync, sqlite3*, const char*, int pages) {
            // The hook runs after each commit with the number of pages now in the log. It holds a
            // bare pointer, so no commit may run once diskSync_ is gone.
            static_cast<SettingsDiskSync*>(sync)->committed(pages);
            return SQLITE_OK;
        },
        diskSync_.get());
    return SQLITE_OK;
}

// The persistent flag tells SQLite the statement will be kept for long. A failed prepare leaves it
// null, which close() can finalize like the others.
bool SqliteSettingsStore::prepare(const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
}

// Works from a half-finished open() as well as from a full one, and a second call does nothing.
// Statements go before the connection, since sqlite3_close refuses to close one that still has
// them. The remembered rows go too, as they are valid only for the open file.
void SqliteSettingsStore::close() {
    rows_.clear();
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_, &dataVersion_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // Its last sync comes before the connection goes.
    diskSync_.reset();
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// Describes the most recent failed call on the connection, so callers take it before they issue
// another statement such as a rollback.
std::string SqliteSettingsStore::lastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

// Called ahead of each write step and of the commit, so the observer runs before the change is
// made and not after it succeeded.
void SqliteSettingsStore::notifyWrite() const {
    if (writeObserver_) writeObserver_();
}

// Turns to memory after a failed open or a failed write. In the second case the connection is
// still open and may yet give up its rows, so they are collected before close().
void SqliteSettingsStore::fallBackToMemory(const std::string& reason) {
    Log::error("Settings database " + path_.string() + " " + reason +
               "; keeping settings in memory and trying the disk again");
    if (db_ != nullptr) {
        // Keep what can still be read, so the session goes on seeing its
        // values. A file that cannot be read to its end (locked by another
        // program, say) adds what was read from it before; otherwise a read
        // during the outage would take those values for missing.
        MemorySettingsStore readable;
        sqlite3_stmt* all = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ival, rval, sval FROM prefs", -1, &all, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
                // Rows that cannot be decoded are left out; they stay in the file, and memory_
                // treats their keys as missing.
                if (std::optional<Value> value = decodeValue(all, 1))
                    readable.store(columnText(all, 0), *value);
            }
        }
        sqlite3_finalize(all);
        // A full read ends with SQLITE_DONE; a prepare that failed also lands here. The remembered
        // rows go in first, so that a value just read from the file replaces an older one.
        if (rc != SQLITE_DONE) {
            for (const auto& [key, row] : rows_)
                if (row.value) memory_.store(key, *row.value);
        }
        for (const auto& [key, value] : readable.entries()) memory_.store(key, value);
    }
    close();
    failedTries_ = 1;
    scheduleRetry();
}

std::chrono::steady_clock::time_point SqliteSettingsStore::now() const {
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

// The wait doubles from one second to a limit of one minute: tries 1, 2 and 3 give 1, 2 and 4
// seconds, and try 7 would give 64 and is held to 60. The loop stops at the limit, so a long
// outage cannot overflow the delay.
std::chrono::milliseconds SqliteSettingsStore::retryDelay(int failedTries) {
    constexpr std::chrono::milliseconds kFirst{1000};
    constexpr std::chrono::milliseconds kLongest{60000};
    std::chrono::milliseconds delay = kFirst;
    for (int i = 1; i < failedTries && delay < kLongest; ++i) delay *= 2;
    return std::min(delay, kLongest);
}

void SqliteSettingsStore::scheduleRetry() { nextTry_ = now() + retryDelay(failedTries_); }

// Returns at once while the file is open, before the next try is due, or after the session has
// given up saving. retrying_ keeps a call that arrives during a try from starting a second one.
void SqliteSettingsStore::tryDiskAgain() {
    if (db_ != nullptr || detached_ || retrying_ || now() < nextTry_) return;
    retrying_ = true;
    std::string reason;
    bool replaced = false;
    // Runs on the thread that called commit() or save(), so the busy timeout for retries is also
    // how long that caller may wait for a lock.
    if (openOrReplace(reason, options_.retryBusyTimeoutMs, replaced) != OpenStatus::Ok) {
        ++failedTries_;
        scheduleRetry();
        retrying_ = false;
        return;
    }

    bool diskHoldsRows = false;
    // Asked only when the file could not be used at the start; after an earlier successful open,
    // its values are already known to the session.
    if (!diskWasRead_) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            diskHoldsRows = sqlite3_column_int64(count, 0) > 0;
        sqlite3_finalize(count);
    }
    if (diskHoldsRows) {
        // The session never saw these values: what it set up meanwhile (a
        // new player, say) must not replace them, and neither may what it
        // does from here on, from values it already holds. It goes on
        // without saving; the next start reads the file.
        Log::warning("Settings database " + path_.string() + " can be used again and holds saved settings; " +
                     std::to_string(unsaved_.size()) +
                     " changes made while it could not be opened are not written over them, and this session "
                     "goes on without saving");
        close();
        // Ends the retries for this session: db_ stays closed, so commit() goes on keeping changes
        // in memory, and savingPaused() and storedValuesUnread() stay true.
        detached_ = true;
        retrying_ = false;
        return;
    }

    std::vector<Change> changes;
    bool clearFirst = false;
    if (replaced) {
        // The old file is gone: everything this session knows goes into the fresh one.
        for (const auto& [key, value] : memory_.entries()) changes.push_back({key, value});
    } else {
        // Replays the outage in its short form: one clear if there was one, then the last change
        // per key made after it. Setting a, clearing, then setting b leaves the clear and b, so a
        // is not written.
        clearFirst = unsavedClear_;
        for (const auto& [key, value] : unsaved_) changes.push_back({key, value});
    }

    std::string error;
    // With nothing to replay, no transaction is opened and the reopened file is simply used again.
    if ((clearFirst || !changes.empty()) && !writeAll(clearFirst, changes, error)) {
        // Still the same outage: no new log line, keep trying.
        close();
        ++failedTries_;
        scheduleRetry();
        retrying_ = false;
        return;
    }
    Log::info("Settings database " + path_.string() + " can be written again; saved " +
              std::to_string(changes.size()) + " settings kept in memory");
    // Emptied only after the write succeeded. From here find() reads the file, and a later outage
    // must not start with values left from this one.
    memory_.removeAll();
    unsaved_.clear();
    unsavedClear_ = false;
    diskWasRead_ = true;
    failedTries_ = 0;
    retrying_ = false;
}

// Writes or deletes one row inside the transaction opened by writeAll(). Deleting a key that is
// not there also ends with SQLITE_DONE and counts as success.
bool SqliteSettingsStore::writeRow(std::string_view key, const std::optional<Value>& value, std::string& error) {
    notifyWrite();
    sqlite3_stmt* statement = value ? upsert_ : delete_;
    StatementUse use(statement);
    bindText(statement, 1, key);
    if (value) {
        if (const auto* integer = std::get_if<std::int32_t>(&*value)) {
            sqlite3_bind_int(statement, 2, kKindInt);
            // The columns of the other kinds stay unbound and so become NULL. The upsert copies
            // all of them, so a key that changes from text to integer does not keep its old text.
            sqlite3_bind_int64(statement, 3, *integer);
        } else if (const auto* real = std::get_if<float>(&*value)) {
            sqlite3_bind_int(statement, 2, kKindReal);
            sqlite3_bind_double(statement, 4, static_cast<double>(*real));
        } else {
            sqlite3_bind_int(statement, 2, kKindText);
            bindText(statement, 5, std::get<std::string>(*value));
        }
    }
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    error = lastError();
    return false;
}

// Applies a batch completely or not at all, and needs an open db_. It neither updates rows_ nor
// falls back to memory; both are left to the callers.
bool SqliteSettingsStore::writeAll(bool clearFirst, const std::vector<Change>& changes, std::string& error) {
    // IMMEDIATE takes the write lock up front, so another writer in the way shows here, before any
    // row has changed.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = lastError();
        return false;
    }
    bool written = true;
    if (clearFirst) {
        notifyWrite();
        StatementUse use(deleteAll_);
        if (sqlite3_step(deleteAll_) != SQLITE_DONE) {
            error = lastError();
            written = false;
        }
    }
    for (const Change& change : changes) {
        if (!written) break;
        written = writeRow(change.key, change.value, error);
    }
    if (written) {
        notifyWrite();
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        error = lastError();
    }
    // The error text is already saved, as this call would replace it. The rollback is also needed
    // after a failed COMMIT, which can leave the transaction open and block the next BEGIN.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Updates two records: memory_ is what reads see, and unsaved_ is what the file still lacks. A
// removal must stay in unsaved_ as an entry without a value, or the key would come back from the
// file after the outage.
void SqliteSettingsStore::keepInMemory(bool clearFirst, const std::vector<Change>& changes) {
    if (clearFirst) {
        memory_.removeAll();
        unsaved_.clear();
        unsavedClear_ = true;
    }
    for (const Change& change : changes) {
        if (change.value)
            memory_.store(change.key, *change.value);
        else
            memory_.remove(change.key);
        unsaved_.insert_or_assign(change.key, change.value);
    }
}

void SqliteSettingsStore::forget(bool clearFirst, const std::vector<Change>& changes) {
    if (clearFirst)
        rows_.clear();
    else
        for (const Change& change : changes) rows_.erase(change.key);
}

void SqliteSettingsStore::commit(bool clearFirst, const std::vector<Change>& changes) {
    // Forgotten before the write: if it fails half-way or falls back to
    // memory, the next read asks the file (or the memory) again. Once
    // committed, the file holds exactly these values.
    forget(clearFirst, changes);
    // A retry that succeeds lets this very change go to the file. Otherwise it joins the others in
    // memory.
    if (db_ == nullptr) tryDiskAgain();
    if (db_ != nullptr) {
        std::string error;
        if (writeAll(clearFirst, changes, error)) {
            // A removed key is remembered as well, without a value, so the next read of it needs
            // no query.
            for (const Change& change : changes) rows_.insert_or_assign(change.key, Row{change.value, {}});
            return;
        }
        // The rows of the file are carried into memory first and the failed changes applied on
        // top; in the other order the old values would cover the new ones.
        fallBackToMemory("could not be written (" + error + ")");
    }
    keepInMemory(clearFirst, changes);
}

// Drops the remembered rows when another connection has changed the file. The check runs at most
// once per kOtherWritersCheck, so a read can return a value that is outdated by up to that long.
void SqliteSettingsStore::noticeOtherWriters() const {
    const auto at = now();
    if (at < nextDataVersionCheck_) return;
    nextDataVersionCheck_ = at + kOtherWritersCheck;
    // A file locked by a writer cannot be checked now; what was read stays
    // until the next check.
    const std::optional<std::int64_t> version = dataVersion();
    if (!version || *version == seenDataVersion_) return;
    seenDataVersion_ = *version;
    // The version tells that something changed but not which key, so every remembered row has to
    // go.
    rows_.clear();
}

// The number changes when another connection commits, not through this one's own writes, so rows
// remembered in commit() survive. It means something only against an earlier number from the same
// connection, which is why open() takes a new baseline.
std::optional<std::int64_t> SqliteSettingsStore::dataVersion() const {
    StatementUse use(dataVersion_);
    if (sqlite3_step(dataVersion_) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(dataVersion_, 0);
}

// Needs an open db_. Null means the file could not be read, while a missing key gives a row
// without a value. The pointer leads into rows_, so it must not be kept across another read or
// write, which may clear or erase the entry.
const SqliteSettingsStore::Row* SqliteSettingsStore::row(std::string_view key) const {
    noticeOtherWriters();
    if (const auto it = rows_.find(key); it != rows_.end()) return &it->second;

    StatementUse use(select_);
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    Row found;
    if (rc == SQLITE_ROW) {
        found.value = decodeValue(select_, 0);
        if (!found.value) found.unreadable = describeRow(select_, 0);
    } else if (rc != SQLITE_DONE) {
        // Not remembered: the next read tries the file again.
        if (!readFailureLogged_) {
            // Logged on the first failure only, as each read of a key not yet remembered could
            // fail the same way.
            readFailureLogged_ = true;
            Log::error("Settings database " + path_.string() + " could not be read: " + lastError());
        }
        return nullptr;
    }
    // Missing and unreadable rows are remembered too, so asking for them again does not query the
    // file each time.
    return &rows_.emplace(std::string(key), std::move(found)).first->second;
}

// A failed read looks like a missing key to the caller, who then uses the default.
std::optional<SettingsStore::Value> SqliteSettingsStore::find(std::string_view key) const {
    if (db_ == nullptr) return memory_.find(key);
    const Row* found = row(key);
    return found != nullptr ? found->value : std::nullopt;
}

// Each single write outside a transaction is a batch of one with its own SQLite commit, so many
// writes in a row cost less when grouped in transaction().
void SqliteSettingsStore::store(std::string_view key, const Value& value) {
    commit(false, {Change{std::string(key), value}});
}

void SqliteSettingsStore::remove(std::string_view key) { commit(false, {Change{std::string(key), std::nullopt}}); }

void SqliteSettingsStore::removeAll() { commit(true, {}); }

// Does nothing while the file is open, and during an outage it still respects the delay before the
// next try.
void SqliteSettingsStore::save() {
    if (db_ == nullptr) tryDiskAgain();
}

bool SqliteSettingsStore::savingPaused() const { return db_ == nullptr; }

SettingsStore::StartTrouble SqliteSettingsStore::startTrouble() const { return trouble_; }

// Turns false once the file has been opened and, after a failed start, the changes made meanwhile
// have been written to it.
bool SqliteSettingsStore::storedValuesUnread() const { return !diskWasRead_; }

void SqliteSettingsStore::setWriteObserver(std::function<void()> observer) { writeObserver_ = std::move(observer); }

// Has no effect without a write-ahead log or while the file is closed, as there is no disk thread
// to observe then.
void SqliteSettingsStore::setSyncObserver(std::function<void(SettingsDiskSync::Step)> observer) {
    if (diskSync_) diskSync_->setObserver(std::move(observer));
}

// Returns at once without a disk thread. Under the rollback journal that is enough, since each
// commit was synced before it returned; in memory there is nothing to wait for.
void SqliteSettingsStore::waitUntilOnDisk() {
    if (diskSync_) diskSync_->waitUntilSynced();
}

std::uint64_t SqliteSettingsStore::backgroundSyncs() const { return diskSync_ ? diskSync_->syncs() : 0; }

std::uint64_t SqliteSettingsStore::backgroundCheckpoints() const {
    return diskSync_ ? diskSync_->checkpoints() : 0;
}

bool SqliteSettingsStore::syncsInBackground() const { return diskSync_ != nullptr; }

// Adds the rows that exist but do not decode, which the base version would call missing. A row of
// kind 1 with 3000000000 gives "unreadable row of kind 1 holding integer 3000000000", and this is
// how holdsAnything() learns of it.
std::string SqliteSettingsStore::describe(std::string_view key) const {
    std::string readable = SettingsStore::describe(key);
    if (readable != "missing" || db_ == nullptr) return readable;
    const Row* found = row(key);
    return found != nullptr && !found->unreadable.empty() ? found->unreadable : readable;
}

const std::filesystem::path& SqliteSettingsStore::path() const { return path_; }

bool SqliteSettingsStore::isPersistent() const { return db_ != nullptr; }

// The name is the database's own plus .corrupt- and the local time to the second, in the same
// folder, so the move is a plain rename on one file system. If it is taken, -1, -2 and so on are
// appended until a name is free.
std::filesystem::path SqliteSettingsStore::damagedFileName(const std::filesystem::path& database,
                                                           const std::tm& localTime) {
    // The stamp takes 15 characters for a four-digit year, so it fits the buffer with its
    // terminator.
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &localTime);
    const std::string base = database.filename().string() + ".corrupt-" + stamp.data();
    std::filesystem::path candidate = database.parent_path() / base;
    for (int counter = 1; isTaken(candidate); ++counter) {
        candidate = database.parent_path() / (base + "-" + std::to_string(counter));
    }
    return candidate;
}

}  // namespace vantor
