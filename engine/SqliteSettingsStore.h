#pragma once

#include "engine/MemorySettingsStore.h"
#include "engine/SettingsStore.h"

#include <ctime>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vantor {

// Settings in an SQLite database, table
//   prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT).
// Every write is its own committed statement with synchronous=FULL, so a
// process killed right after a set keeps it.
//
// A database that is damaged (not a database, corrupt, or a prefs table of
// another shape) is moved aside and a fresh one started; when no database can
// be used at all, values live in memory for the session. Either way an error
// is logged; nothing here throws or aborts.
class SqliteSettingsStore final : public SettingsStore {
public:
    // Creates the file and its folder if they are missing.
    explicit SqliteSettingsStore(std::filesystem::path path);
    ~SqliteSettingsStore() override;

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    std::optional<Value> find(std::string_view key) const override;
    void store(std::string_view key, const Value& value) override;
    void remove(std::string_view key) override;
    void removeAll() override;

    const std::filesystem::path& path() const;

    // False once the values are kept in memory only.
    bool isPersistent() const;

    // Where a damaged database goes: "<name>.corrupt-YYYYMMDD-HHMMSS" beside
    // it, with "-1", "-2", ... appended while that name is taken.
    static std::filesystem::path damagedFileName(const std::filesystem::path& database,
                                                 const std::tm& localTime);

private:
    enum class OpenStatus { Ok, Damaged, Unavailable };

    OpenStatus open(std::string& problem);
    bool prepare(const char* sql, sqlite3_stmt*& statement);
    void close();
    void fallBackToMemory(const std::string& reason);
    std::string lastError() const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    mutable bool readFailureLogged_ = false;
    MemorySettingsStore memory_;
};

}  // namespace vantor
