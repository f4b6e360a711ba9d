#include "tests/support/TempDir.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/MemorySettingsStore.h"
#include "engine/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <iterator>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <variant>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Value = SettingsStore::Value;

using test::TempDir;

// Reads in binary so that files can be compared byte for byte. A file that can't be opened gives
// an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs statements on a database file directly, as another tool would.
void runSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the result is asserted. A failing statement therefore leaves no open connection behind.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Reads one value of every requested type, so a test can compare whole rows.
void expectStored(const SettingsStore& store, std::string_view key, const Value& expected) {
    // The key is cut to 40 characters because one of the sample keys is 5000 long.
    SCOPED_TRACE("key \"" + std::string(key.substr(0, 40)) + "\"");
    ASSERT_TRUE(store.hasKey(key));
    if (const auto* i = std::get_if<std::int32_t>(&expected)) {
        // The default is picked to differ from the expected value, so a store that merely returns
        // the default fails. Expecting -1 passes -2 as the default; expecting 250 passes -1.
        EXPECT_EQ(store.getInt(key, *i == -1 ? -2 : -1), *i);
    } else if (const auto* f = std::get_if<float>(&expected)) {
        EXPECT_EQ(store.getFloat(key, *f == -1.0f ? -2.0f : -1.0f), *f);
    } else {
        const auto& s = std::get<std::string>(expected);
        EXPECT_EQ(store.getString(key, s == "default" ? "other" : "default"), s);
    }
}

struct Entry {
    std::string key;
    Value value;
};

// Values and keys at the edges: integer limits, the smallest and largest floats, a float with a
// whole value that has to stay a float, and a text of 200003 bytes. Quotes, SQL fragments,
// wildcards and a parameter name show that keys and values are treated as data and not as part of
// a statement.
std::vector<Entry> sampleEntries() {
    return {
        {"coins", std::int32_t{250}},
        {"debt", std::int32_t{-75}},
        {"lowest", std::numeric_limits<std::int32_t>::min()},
        {"highest", std::numeric_limits<std::int32_t>::max()},
        {"zero", std::int32_t{0}},
        {"volume", 0.75f},
        {"tilt", -12.5f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"whole", 1.0e10f},
        {"forever", std::numeric_limits<float>::infinity()},
        {"name", std::string("Player")},
        {"empty", std::string()},
        {"quotes", std::string(R"(it's "quoted" ''; DROP TABLE prefs; --)")},
        {"unicode", std::string("Ünïcødé ♠♥♦♣ 🂡")},
        {"long", std::string(200000, 'x') + "end"},
        {"'; DROP TABLE prefs; --", std::int32_t{1}},
        {"key with spaces and \"double\" quotes", std::string("v")},
        {"%", std::int32_t{2}},
        {"_", std::int32_t{3}},
        {"?1", std::string("not a parameter")},
        {"", std::string("empty key")},
        {std::string(5000, 'k'), 4.5f},
    };
}

// How each store under the shared suite is made and, where it can be, reopened.
struct MemoryStoreFactory {
    // Makes reopen() do nothing, since a new in-memory store would start empty and the shared
    // tests would lose their values.
    static constexpr bool kPersistent = false;
    static std::unique_ptr<SettingsStore> open(const fs::path&) {
        return std::make_unique<MemorySettingsStore>();
    }
};

struct SqliteStoreFactory {
    static constexpr bool kPersistent = true;
    // The same directory gives the same file name, so a second open finds what the first one
    // wrote.
    static std::unique_ptr<SettingsStore> open(const fs::path& dir) {
        return std::make_unique<SqliteSettingsStore>(dir / "settings.db");
    }
};

template <typename Factory>
class SettingsStoreContract : public testing::Test {
protected:
    void SetUp() override { store_ = Factory::open(dir_.path()); }

    // The reference is valid only until reopen(), which destroys the store behind it; tests that
    // hold one fetch it again afterwards.
    SettingsStore& store() { return *store_; }

    // Closes and opens the store again; an in-memory store has nothing to reopen.
    void reopen() {
        if (!Factory::kPersistent) return;
        // The old store has to be closed first. With the assignment alone, the new one would be
        // opened while the old one still held the file.
        store_.reset();
        store_ = Factory::open(dir_.path());
    }

private:
    // Declared before store_ and so destroyed after it: the store lets go of its file before the
    // directory object goes.
    TempDir dir_;
    std::unique_ptr<SettingsStore> store_;
};

using StoreFactories = testing::Types<MemoryStoreFactory, SqliteStoreFactory>;

class StoreNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // Every factory other than the in-memory one is called "Sqlite", so a further factory
        // needs a branch of its own here.
        return std::is_same_v<T, MemoryStoreFactory> ? "Memory" : "Sqlite";
    }
};

TYPED_TEST_SUITE(SettingsStoreContract, StoreFactories, StoreNames);

TYPED_TEST(SettingsStoreContract, TypedValuesReadBackAsWritten) {
    const std::vector<Entry> entries = sampleEntries();
    // Goes through the untyped store() with a variant, while the typed setters have a test of
    // their own below.
    for (const Entry& e : entries) this->store().store(e.key, e.value);
    this->store().save();
    this->reopen();
    for (const Entry& e : entries) expectStored(this->store(), e.key, e.value);
}

TYPED_TEST(SettingsStoreContract, TypedSettersMatchTheirGetters) {
    // There is no save() before the reopen, so the setters alone have to make the values last.
    this->store().setInt("coins", -40);
    this->store().setFloat("music", 0.25f);
    this->store().setString("name", "Ana");
    this->reopen();
    EXPECT_EQ(this->store().getInt("coins"), -40);
    EXPECT_EQ(this->store().getFloat("music"), 0.25f);
    EXPECT_EQ(this->store().getString("name"), "Ana");
}

// NaN is unequal to itself, so it can't go through the shared comparison. SQLite turns a bound NaN
// into NULL, so a plain write to a number column would lose it. The default of 1 makes a value
// that reads as missing fail.
TYPED_TEST(SettingsStoreContract, NotANumberSurvives) {
    this->store().setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    this->reopen();
    EXPECT_TRUE(std::isnan(this->store().getFloat("nan", 1.0f)));
}

TYPED_TEST(SettingsStoreContract, MissingKeysGiveTheDefault) {
    SettingsStore& s = this->store();
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getInt("missing", -9), -9);
    EXPECT_EQ(s.getFloat("missing"), 0.0f);
    EXPECT_EQ(s.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("missing"), "");
    EXPECT_EQ(s.getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(s.hasKey("missing"));
}

TYPED_TEST(SettingsStoreContract, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore& s = this->store();
    s.setInt("i", 7);
    s.setFloat("f", 7.0f);
    s.setString("s", "7");
    this->reopen();
    // Fetched again because reopen() has destroyed the store that s refers to.
    SettingsStore& r = this->store();

    // All three entries spell the number seven, so a store that converted between types would
    // return a value where the default is expected.
    struct Case {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults are -1 / -1.0 / "d"; only the stored type reads back its value.
    const Case cases[] = {
        {"i", 7, -1.0f, "d"},
        {"f", -1, 7.0f, "d"},
        {"s", -1, -1.0f, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.getInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(r.getFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(r.getString(c.key, "d"), c.asString) << c.key;
    }
}

TYPED_TEST(SettingsStoreContract, WritingAnotherTypeReplacesTheValue) {
    this->store().setInt("slot", 3);
    this->store().setString("slot", "three");
    this->reopen();
    // The earlier 3 must not linger beside the new text: a key holds one value of one type.
    EXPECT_EQ(this->store().getInt("slot", -1), -1);
    EXPECT_EQ(this->store().getString("slot"), "three");

    this->store().setInt("slot", 4);
    this->store().setInt("slot", 5);
    this->reopen();
    EXPECT_EQ(this->store().getInt("slot"), 5);
    // The text is replaced in turn, so reading the slot as a string gives the default.
    EXPECT_EQ(this->store().getString("slot", "gone"), "gone");
}

TYPED_TEST(SettingsStoreContract, HasKeyAndDeleteKey) {
    SettingsStore& s = this->store();
    s.setInt("keep", 1);
    s.setString("drop", "x");
    EXPECT_TRUE(s.hasKey("keep"));
    EXPECT_TRUE(s.hasKey("drop"));

    s.deleteKey("drop");
    // Deleting a key that was never stored has to pass quietly and must not create it.
    s.deleteKey("never there");
    this->reopen();
    SettingsStore& r = this->store();
    EXPECT_FALSE(r.hasKey("drop"));
    EXPECT_EQ(r.getString("drop", "default"), "default");
    EXPECT_FALSE(r.hasKey("never there"));
    EXPECT_TRUE(r.hasKey("keep"));
    EXPECT_EQ(r.getInt("keep"), 1);
}

TYPED_TEST(SettingsStoreContract, DeleteAllEmptiesTheStoreAndLeavesItUsable) {
    // The samples include an empty key and the keys "%" and "_", which have to go like the rest.
    for (const Entry& e : sampleEntries()) this->store().store(e.key, e.value);
    this->store().deleteAll();
    this->reopen();
    for (const Entry& e : sampleEntries()) EXPECT_FALSE(this->store().hasKey(e.key)) << e.key.substr(0, 40);

    this->store().setInt("after", 9);
    this->reopen();
    EXPECT_EQ(this->store().getInt("after"), 9);
}

TYPED_TEST(SettingsStoreContract, KeysMatchExactly) {
    SettingsStore& s = this->store();
    s.setInt("abc", 1);
    s.setInt("a'b", 2);
    s.setInt("", 3);
    // Nothing that a pattern, a case fold or a trimmed comparison would match.
    for (const char* other : {"a_c", "a%", "%", "ABC", "abc ", " abc", "ab", "a", "abcd", "a''b", "'"}) {
        EXPECT_FALSE(s.hasKey(other)) << other;
    }
    EXPECT_EQ(s.getInt("a'b"), 2);
    // An empty view without storage is the same key as "".
    EXPECT_EQ(s.getInt(std::string_view{}), 3);
    // This view has a null data pointer. SQLite binds a null text pointer as NULL and not as an
    // empty string, so passing it straight on would miss the row stored under "".
    s.setInt(std::string_view{}, 4);
    this->reopen();
    EXPECT_EQ(this->store().getInt(""), 4);
    EXPECT_EQ(this->store().getInt("abc"), 1);
}

// A store that remembers what it read must give back what every kind of
// write left: each write below follows reads of both keys (one stored, one
// missing), and is checked in the same store and after reopening it.
TYPED_TEST(SettingsStoreContract, ReadsAfterEveryKindOfWriteSeeIt) {
    using Expect = std::optional<Value>;
    // For the two expectations, nullopt means that the key has to be missing after the write.
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> write;
        Expect coins;
        Expect fresh;
    };
    const Case cases[] = {
        {"typed sets", [](SettingsStore& s) { s.setInt("coins", 6); s.setInt("fresh", 1); }, Value{6}, Value{1}},
        {"another kind",
         [](SettingsStore& s) { s.setString("coins", "six"); s.setFloat("fresh", 0.5f); },
         Value{std::string("six")}, Value{0.5f}},
        {"deleteKey", [](SettingsStore& s) { s.deleteKey("coins"); }, std::nullopt, std::nullopt},
        {"deleteAll, then a set", [](SettingsStore& s) { s.deleteAll(); s.setInt("fresh", 2); }, std::nullopt,
         Value{2}},
        {"storage primitives",
         [](SettingsStore& s) { s.store("coins", Value{7}); s.store("fresh", Value{std::string("x")}); },
         Value{7}, Value{std::string("x")}},
        {"remove", [](SettingsStore& s) { s.remove("coins"); }, std::nullopt, std::nullopt},
        {"removeAll", [](SettingsStore& s) { s.removeAll(); }, std::nullopt, std::nullopt},
        {"transaction",
         [](SettingsStore& s) {
             s.transaction([&] {
                 // Reads inside the transaction see the stored 5, so the result is 6.
                 s.setInt("coins", s.getInt("coins") + 1);
                 s.setInt("fresh", 3);
             });
         },
         Value{6}, Value{3}},
        {"transaction clearing first",
         [](SettingsStore& s) {
             s.transaction([&] {
                 // The clearing and the set take effect together: coins is gone and fresh holds 4.
                 s.deleteAll();
                 s.setInt("fresh", 4);
             });
         },
         std::nullopt, Value{4}},
        {"rolled-back transaction",
         [](SettingsStore& s) {
             try {
                 s.transaction([&] {
                     s.setInt("coins", 0);
                     s.setInt("fresh", 1);
                     // Inside the transaction its own write is visible. The throw then undoes both
                     // sets, so coins reads 5 again and fresh is missing.
                     EXPECT_EQ(s.getInt("coins", -1), 0);
                     throw std::runtime_error("refused");
                 });
             } catch (const std::runtime_error&) {
             }
         },
         Value{5}, std::nullopt},
    };
    const auto check = [](const SettingsStore& s, const Case& c) {
        // Compares type and value together, so an integer 7 and a float 7 would differ.
        EXPECT_EQ(s.find("coins"), c.coins);
        EXPECT_EQ(s.hasKey("coins"), c.coins.has_value());
        EXPECT_EQ(s.find("fresh"), c.fresh);
        EXPECT_EQ(s.hasKey("fresh"), c.fresh.has_value());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state, whatever the one before left: coins holds 5 and
        // fresh is missing.
        this->store().deleteAll();
        this->store().setInt("coins", 5);
        // These reads give the store the chance to remember 5 for coins and "missing" for fresh.
        // If a write failed to update either, the check in the same store would find the stale
        // answer.
        EXPECT_EQ(this->store().getInt("coins"), 5);
        EXPECT_FALSE(this->store().hasKey("fresh"));
        EXPECT_EQ(this->store().describe("fresh"), "missing");

        c.write(this->store());
        check(this->store(), c);
        this->reopen();
        check(this->store(), c);
    }
}

// SQLite-only behaviour: what must hold on disk.

class SqliteSettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // Removes sinks left by earlier tests, so the entry counts below cover this test's
        // messages alone.
        Log::clearSinks();
        Log::addSink(log_);
    }
    void TearDown() override { Log::clearSinks(); }

    fs::path databasePath() const { return dir_.path() / "settings.db"; }

    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(dir_.path()))
            if (item.path().filename().string().rfind(prefix, 0) == 0) found.push_back(item.path());
        return found;
    }

    TempDir dir_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(SqliteSettingsStoreTest, CreatesAMissingDatabaseAndItsFolders) {
    const fs::path path = dir_.path() / "not" / "yet" / "settings.db";
    {
        SqliteSettingsStore store(path);
        EXPECT_TRUE(store.isPersistent());
        // Checked before the first write: opening the store already creates the folders and the
        // file.
        EXPECT_TRUE(fs::is_regular_file(path));
        store.setInt("coins", 100);
    }
    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.getInt("coins"), 100);
    // A missing database is a normal first start and must not be logged.
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(SqliteSettingsStoreTest, RowsUseTheDocumentedLayout) {
    {
        SqliteSettingsStore store(databasePath());
        store.setInt("i", -3);
        store.setFloat("f", 0.5f);
        store.setString("s", "text");
    }
    // The store is closed by now, so these rows come from the file as another program would find
    // them.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    // The typeof columns show how each value is stored, so a number written as text would be
    // noticed even though it prints the same.
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT key, kind, typeof(ival), ival, typeof(rval), rval, typeof(sval), sval "
                           "FROM prefs ORDER BY key",
                           -1, &rows, nullptr),
        SQLITE_OK);
    std::vector<std::string> seen;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 8; ++column) {
            const auto* text = sqlite3_column_text(rows, column);
            if (column > 0) row += '|';
            // SQLite returns a null pointer for a NULL column, which adds nothing after the
            // separator. The integer row therefore reads "i|1|integer|-3|null||null|".
            if (text != nullptr) row += reinterpret_cast<const char*>(text);
        }
        seen.push_back(row);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "f|2|null||real|0.5|null|",
                        "i|1|integer|-3|null||null|",
                        "s|3|null||null||text|text",
                    }));
}

TEST_F(SqliteSettingsStoreTest, RowsItCannotInterpretReadAsMissing) {
    // Each bad row breaks one rule: no value in the column its kind needs, 5000000000 beyond the
    // 32-bit range, text that the integer column keeps as text, or a kind other than 1, 2 and 3.
    // The last row is sound and shows that its neighbours don't spoil it.
    runSql(
        databasePath(),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT);"
        "INSERT INTO prefs VALUES('no int', 1, NULL, NULL, NULL);"
        "INSERT INTO prefs VALUES('too big', 1, 5000000000, NULL, NULL);"
        "INSERT INTO prefs VALUES('text in int', 1, 'abc', NULL, NULL);"
        "INSERT INTO prefs VALUES('no text', 3, NULL, NULL, NULL);"
        "INSERT INTO prefs VALUES('odd kind', 9, 1, 1.0, 'x');"
        "INSERT INTO prefs VALUES('fine', 1, 12, NULL, NULL);");
    SqliteSettingsStore store(databasePath());
    for (const char* key : {"no int", "too big", "text in int", "no text", "odd kind"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        EXPECT_EQ(store.getInt(key, -1), -1) << key;
        EXPECT_EQ(store.getString(key, "d"), "d") << key;
    }
    EXPECT_EQ(store.getInt("fine"), 12);
    store.setInt("odd kind", 5);  // overwriting a bad row repairs it
    EXPECT_EQ(store.getInt("odd kind"), 5);
}

// What another program commits to the file while the store is open is read
// once the check interval has passed: changed, added and damaged rows alike,
// and the store's own writes after that are read back.
TEST_F(SqliteSettingsStoreTest, AnotherProgramsCommitsAreReadAfterTheCheckInterval) {
    // The store takes its time from this variable, so the test decides when the check interval has
    // passed and needs no waiting.
    auto now = std::chrono::steady_clock::time_point{};
    SqliteSettingsStore::Options options;
    options.clock = [&now] { return now; };
    SqliteSettingsStore store(databasePath(), options);
    store.setInt("coins", 5);
    store.setString("name", "Ana");
    store.setInt("level", 2);
    // Reads every key once before the outside change, the missing theme included, so that the
    // store has earlier answers to give up.
    EXPECT_EQ(store.readInt("coins", 0, 1000, -1), 5);
    EXPECT_EQ(store.readText("name", 20), "Ana");
    EXPECT_EQ(store.readInt("level", 0, 2, 0), 2);
    EXPECT_FALSE(store.hasKey("theme"));

    runSql(databasePath(),
           "UPDATE prefs SET ival = 9 WHERE key = 'coins';"
           "UPDATE prefs SET kind = 9 WHERE key = 'name';"
           "DELETE FROM prefs WHERE key = 'level';"
           "INSERT INTO prefs VALUES('theme', 1, 3, NULL, NULL);");
    // Moves the clock by exactly one interval; otherwise no time would pass for the store between
    // its reads.
    now += SqliteSettingsStore::kOtherWritersCheck;

    EXPECT_EQ(store.readInt("coins", 0, 1000, -1), 9);
    // The row is still there but its kind is now 9, so the fallback is returned and a warning
    // logged. describe() still shows the text it holds.
    EXPECT_EQ(store.readText("name", 20, "none"), "none");
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "\"name\" holds unreadable row of kind 9 holding"));
    EXPECT_EQ(store.describe("name"), "unreadable row of kind 9 holding text \"Ana\"");
    // The fallback of 1 differs from the 2 read earlier, so a remembered value would be noticed.
    EXPECT_EQ(store.readInt("level", 0, 2, 1), 1);
    EXPECT_FALSE(store.holdsAnything("level"));
    EXPECT_EQ(store.getInt("theme"), 3);

    store.setString("name", "Bo");
    EXPECT_EQ(store.readText("name", 20), "Bo");
}

// The file keeps a write-ahead log, so another program holding its write
// lock stops no read: what was read before and a key never read both answer
// from the file, and nothing falls back to memory.
TEST_F(SqliteSettingsStoreTest, AnotherProgramsWriteLockStopsNoRead) {
    SqliteSettingsStore::Options options;
    options.busyTimeoutMs = 20;
    {
        SqliteSettingsStore seed(databasePath());
        seed.setInt("coins", 40);
        seed.setInt("later", 8);
    }
    SqliteSettingsStore store(databasePath(), options);
    EXPECT_EQ(store.getInt("coins"), 40);

    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE; UPDATE prefs SET ival = 1 WHERE key = 'later'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(store.getInt("coins"), 40);
    EXPECT_EQ(store.getInt("later", -1), 8);  // the last commit's value, not the locker's
    EXPECT_FALSE(log_->contains(LogLevel::Error, "could not be read"));
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_TRUE(store.isPersistent());
}

TEST_F(SqliteSettingsStoreTest, AValueSetRightBeforeSigkillIsKept) {
    const fs::path path = databasePath();
    // The writes happen in a child process, so the kill takes down that process and leaves the
    // test runner to inspect the file.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        {
            SqliteSettingsStore store(path);
            store.setString("name", "before the kill");
            // Nothing runs after this call to finish the write, so each set has to be committed by
            // the time it returns.
            store.setInt("coins", 4321);
            // Killed with the store still open: no destructor, no flush.
            raise(SIGKILL);
        }
        // Leaves at once, so the child can't return into the test runner and carry on with the
        // remaining tests.
        _exit(3);  // not reached unless SIGKILL failed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Shows that the child died from the signal; an ordinary exit would have run the store's
    // destructor and proved less.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.getInt("coins"), 4321);
    EXPECT_EQ(reopened.getString("name"), "before the kill");
    // A write cut off by the kill must not be taken for a damaged database.
    EXPECT_FALSE(log_->contains(LogLevel::Error, "damaged"));
}

// Writes a real database and then overwrites one of its inner pages.
void writeDatabaseWithDamagedPage(const fs::path& path) {
    std::string sql =
        "PRAGMA page_size=1024;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT);"
        "BEGIN;";
    for (int i = 0; i < 300; ++i)
        sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 3, NULL, NULL, '" +
               std::string(100, 'v') + "');";
    sql += "COMMIT;";
    runSql(path, sql);
    std::string bytes = readFile(path);
    // At least eight full pages have to exist, so that the overwritten range lies inside the file.
    ASSERT_GT(bytes.size(), 8u * 1024u);
    // Overwrites bytes 4096 to 6143, which are pages 5 and 6 at this page size. The header stays
    // whole, so the file still looks like a database. The pattern changes with the position: the
    // first byte is 0xA5, the next 0x1F ^ 0xA5 = 0xBA.
    for (std::size_t i = 4 * 1024; i < 6 * 1024; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    writeFile(path, bytes);
}

TEST_F(SqliteSettingsStoreTest, ADamagedDatabaseIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        bool rowsSurvive;  // on the pages left whole
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& p) { writeFile(p, "this is not a database\n" + std::string(3000, '\x7f')); }, false},
        {"prefs table of another shape",
         [](const fs::path& p) {
             runSql(p, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('a','b');");
         }, false},
        {"prefs table missing a column",
         [](const fs::path& p) {
             runSql(
                 p,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, rval REAL);");
         }, false},
        {"damaged inner page", writeDatabaseWithDamagedPage, true},
    };
    const std::regex asideName(R"(settings\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = databasePath();
        c.make(path);
        if (testing::Test::HasFatalFailure()) return;
        const std::string original = readFile(path);
        log_->clear();

        std::size_t recovered = 0;
        std::string keptAs;
        {
            SqliteSettingsStore store(path);
            EXPECT_TRUE(store.isPersistent());
            const SettingsStore::StartTrouble trouble = store.startTrouble();
            EXPECT_EQ(trouble.kind, SettingsStore::StartTrouble::Kind::Recovered);
            recovered = trouble.recovered;
            keptAs = trouble.file;
            std::size_t found = 0;
            for (int i = 0; i < 300; ++i) {
                const std::string key = "key" + std::to_string(i);
                if (!store.hasKey(key)) continue;
                EXPECT_EQ(store.getString(key), std::string(100, 'v')) << key;
                ++found;
            }
            EXPECT_EQ(found, recovered);
            if (c.rowsSurvive) {
                // Two pages of 1 kB lost, some eight rows each.
                EXPECT_GE(recovered, 300u - 2 * 10);
                EXPECT_LT(recovered, 300u);
            } else {
                EXPECT_EQ(recovered, 0u);
            }
            store.setString("fresh", "works");
        }

        const std::vector<fs::path> moved = filesStartingWith("settings.db.corrupt-");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0].filename().string(), asideName)) << moved[0];
        EXPECT_EQ(readFile(moved[0]), original);
        EXPECT_EQ(keptAs, moved[0].string());

        const std::string line = "Settings database " + path.string() + " is damaged; moved it to " +
                                 moved[0].string() + " and started a fresh one with the " +
                                 std::to_string(recovered) + " settings that could still be read from it";
        EXPECT_EQ(log_->count(LogLevel::Error, line), 1u)
            << (log_->entries().empty() ? "" : log_->entries()[0].message);
        EXPECT_EQ(log_->entries().size(), 1u);

        {
            // Closed before the files go, so its log goes with it.
            SqliteSettingsStore reopened(path);
            EXPECT_EQ(reopened.getString("fresh"), "works");
            EXPECT_EQ(log_->entries().size(), 1u);
        }

        fs::remove(moved[0]);
        fs::remove(path);
    }
}

TEST_F(SqliteSettingsStoreTest, DamagedFileNameAddsACounterWhileTheNameIsTaken) {
    // The year counts from 1900 and the month from zero, so month 2 is March and the name begins
    // with 20240305.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 15;
    when.tm_sec = 9;
    const fs::path db = databasePath();
    const std::vector<std::string> expected = {
        "settings.db.corrupt-20240305-071509",
        "settings.db.corrupt-20240305-071509-1",
        "settings.db.corrupt-20240305-071509-2",
    };
    for (const std::string& name : expected) {
        const fs::path next = SqliteSettingsStore::damagedFileName(db, when);
        EXPECT_EQ(next, dir_.path() / name);
        // Creating the file is what takes the name. The time stays the same, so the next call has
        // to add -1, and the one after that -2.
        writeFile(next, "taken");
    }
}

TEST_F(SqliteSettingsStoreTest, WithoutAUsableFolderValuesLiveInMemory) {
    // A regular file stands where a folder is needed, so creating the path fails whatever rights
    // the test runs with.
    writeFile(dir_.path() / "a-file", "not a folder");
    const fs::path path = dir_.path() / "a-file" / "settings.db";

    SqliteSettingsStore store(path);
    EXPECT_FALSE(store.isPersistent());
    // One error names the path and says that values are kept in memory, so the loss of persistence
    // doesn't go unnoticed.
    EXPECT_EQ(log_->count(LogLevel::Error, path.string()), 1u);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "in memory"));

    // Setting, reading and deleting have to work as usual, so callers need no special case for a
    // store without a file.
    store.setInt("coins", 12);
    store.setString("name", "Ana");
    EXPECT_EQ(store.getInt("coins"), 12);
    EXPECT_EQ(store.getString("name"), "Ana");
    store.deleteKey("coins");
    EXPECT_FALSE(store.hasKey("coins"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("name"));
    // The file in the way must be neither replaced nor changed in the attempt to create the
    // folder.
    EXPECT_EQ(readFile(dir_.path() / "a-file"), "not a folder");
}

}  // namespace
}  // namespace vantor
