#include "engine/SqliteSettingsStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <system_error>

namespace vantor {

namespace {

// The kind column: which of ival, rval, sval holds the value.
enum Kind : int { kKindInt = 1, kKindReal = 2, kKindText = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT)";

struct ColumnShape {
    std::string_view name;
    std::string_view type;
    int notNull;
    int primaryKey;
};

constexpr std::array<ColumnShape, 5> kPrefsShape{{
    {"key", "TEXT", 0, 1},
    {"kind", "INTEGER", 1, 0},
    {"ival", "INTEGER", 0, 0},
    {"rval", "REAL", 0, 0},
    {"sval", "TEXT", 0, 0},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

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
    switch (sqlite3_column_int(statement, first)) {
        case kKindInt: {
            if (sqlite3_column_type(statement, first + 1) != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(statement, first + 1);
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

// Failures that say the file itself is unusable, as opposed to the disk, the
// memory or another process being in the way.
bool meansDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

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

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path) : path_(std::move(path)) {
    if (path_.has_parent_path()) {
        std::error_code ignored;  // a folder we cannot make shows up as the open failing
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }

    std::string problem;
    OpenStatus status = open(problem);
    if (status == OpenStatus::Ok) return;

    if (status == OpenStatus::Damaged && isRegularFile(path_)) {
        const std::filesystem::path aside = damagedFileName(path_, localNow());
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        if (ec) {
            fallBackToMemory("is damaged (" + problem + ") and could not be moved to " + aside.string() +
                             " (" + ec.message() + ")");
            return;
        }
        // A journal left by the damaged file belongs with it, not with the fresh one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::filesystem::path sibling = path_;
            sibling += suffix;
            if (!isRegularFile(sibling)) continue;
            std::filesystem::path target = aside;
            target += suffix;
            std::error_code ignored;
            std::filesystem::rename(sibling, target, ignored);
        }

        std::string freshProblem;
        if (open(freshProblem) == OpenStatus::Ok) {
            Log::error("Settings database " + path_.string() + " is damaged; moved it to " + aside.string() +
                       " and started a fresh one");
            return;
        }
        fallBackToMemory("is damaged; moved it to " + aside.string() +
                         ", but a fresh one cannot be opened (" + freshProblem + ")");
        return;
    }

    fallBackToMemory("cannot be opened (" + problem + ")");
}

SqliteSettingsStore::~SqliteSettingsStore() { close(); }

SqliteSettingsStore::OpenStatus SqliteSettingsStore::open(std::string& problem) {
    const auto fail = [&](int code) {
        problem = db_ != nullptr ? lastError() : sqlite3_errstr(code);
        close();
        return meansDamaged(code) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another running copy of the game may be mid-write; give it a moment.
    sqlite3_busy_timeout(db_, 2000);

    // The first statement that reads the file is where garbage shows up.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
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
    if (seen != 0 && (seen != kPrefsShape.size() || !shapeMatches)) {
        problem = "the prefs table has an unexpected shape";
        close();
        return OpenStatus::Damaged;
    }

    // FULL makes each commit reach the disk before the call returns.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    if (!prepare("SELECT kind, ival, rval, sval FROM prefs WHERE key = ?1", select_) ||
        !prepare("INSERT INTO prefs(key, kind, ival, rval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                 "rval = excluded.rval, sval = excluded.sval",
                 upsert_) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", delete_) || !prepare("DELETE FROM prefs", deleteAll_)) {
        return fail(sqlite3_errcode(db_));
    }
    return OpenStatus::Ok;
}

bool SqliteSettingsStore::prepare(const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
}

void SqliteSettingsStore::close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

std::string SqliteSettingsStore::lastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

void SqliteSettingsStore::fallBackToMemory(const std::string& reason) {
    Log::error("Settings database " + path_.string() + " " + reason +
               "; keeping settings in memory for the rest of this session");
    if (db_ != nullptr) {
        // Keep what can still be read, so the session goes on seeing its values.
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, ival, rval, sval FROM prefs", -1, &all, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                if (std::optional<Value> value = decodeValue(all, 1))
                    memory_.store(columnText(all, 0), *value);
            }
        }
        sqlite3_finalize(all);
    }
    close();
}

std::optional<SettingsStore::Value> SqliteSettingsStore::find(std::string_view key) const {
    if (db_ == nullptr) return memory_.find(key);

    StatementUse use(select_);
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return decodeValue(select_, 0);
    if (rc != SQLITE_DONE && !readFailureLogged_) {
        readFailureLogged_ = true;
        Log::error("Settings database " + path_.string() + " could not be read: " + lastError());
    }
    return std::nullopt;
}

void SqliteSettingsStore::store(std::string_view key, const Value& value) {
    if (db_ == nullptr) {
        memory_.store(key, value);
        return;
    }

    int rc = SQLITE_OK;
    std::string error;
    {
        StatementUse use(upsert_);
        bindText(upsert_, 1, key);
        if (const auto* integer = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int64(upsert_, 3, *integer);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindReal);
            sqlite3_bind_double(upsert_, 4, static_cast<double>(*real));
        } else {
            sqlite3_bind_int(upsert_, 2, kKindText);
            bindText(upsert_, 5, std::get<std::string>(value));
        }
        rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) error = lastError();
    }
    if (rc != SQLITE_DONE) {
        fallBackToMemory("could not be written (" + error + ")");
        memory_.store(key, value);
    }
}

void SqliteSettingsStore::remove(std::string_view key) {
    if (db_ == nullptr) {
        memory_.remove(key);
        return;
    }

    int rc = SQLITE_OK;
    std::string error;
    {
        StatementUse use(delete_);
        bindText(delete_, 1, key);
        rc = sqlite3_step(delete_);
        if (rc != SQLITE_DONE) error = lastError();
    }
    if (rc != SQLITE_DONE) {
        fallBackToMemory("could not be written (" + error + ")");
        memory_.remove(key);
    }
}

void SqliteSettingsStore::removeAll() {
    if (db_ == nullptr) {
        memory_.removeAll();
        return;
    }

    int rc = SQLITE_OK;
    std::string error;
    {
        StatementUse use(deleteAll_);
        rc = sqlite3_step(deleteAll_);
        if (rc != SQLITE_DONE) error = lastError();
    }
    if (rc != SQLITE_DONE) {
        fallBackToMemory("could not be written (" + error + ")");
        memory_.removeAll();
    }
}

const std::filesystem::path& SqliteSettingsStore::path() const { return path_; }

bool SqliteSettingsStore::isPersistent() const { return db_ != nullptr; }

std::filesystem::path SqliteSettingsStore::damagedFileName(const std::filesystem::path& database,
                                                           const std::tm& localTime) {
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
