#include "engine/SettingsSalvage.h"
#include "engine/SqliteSettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Rows = SettingsSalvage::Rows;

constexpr int kFillers = 200;
constexpr std::size_t kPageSize = 4096;  // SQLite's default

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string filler(int i) { return "filler value " + std::to_string(i) + std::string(50, 'f'); }

// A settings file as the store writes it: a profile and enough other rows
// to spread the table over several pages.
std::string writeSettings(const fs::path& path) {
    {
        SqliteSettingsStore store(path);
        store.setInt("isFirstGameLaunch", 1);
        store.setInt("coins", 123456);
        store.setString("UeserName", "Ad\xC3\xA9le");
        store.setString("CardBack", "0,2,5");
        store.setFloat("SoundVolume", 0.25f);
        store.transaction([&] {
            for (int i = 0; i < kFillers; ++i) store.setString("filler" + std::to_string(i), filler(i));
        });
    }
    return readFile(path);
}

void expectProfile(const Rows& rows) {
    ASSERT_TRUE(rows.contains("coins"));
    EXPECT_EQ(std::get<std::int32_t>(rows.at("coins")), 123456);
    ASSERT_TRUE(rows.contains("UeserName"));
    EXPECT_EQ(std::get<std::string>(rows.at("UeserName")), "Ad\xC3\xA9le");
    ASSERT_TRUE(rows.contains("CardBack"));
    EXPECT_EQ(std::get<std::string>(rows.at("CardBack")), "0,2,5");
    ASSERT_TRUE(rows.contains("SoundVolume"));
    EXPECT_FLOAT_EQ(std::get<float>(rows.at("SoundVolume")), 0.25f);
}

std::size_t fillersFound(const Rows& rows) {
    std::size_t n = 0;
    for (int i = 0; i < kFillers; ++i) {
        const auto it = rows.find("filler" + std::to_string(i));
        if (it == rows.end()) continue;
        EXPECT_EQ(std::get<std::string>(it->second), filler(i)) << i;
        ++n;
    }
    return n;
}

// The first table page (from page 2 on) that holds none of the profile:
// its number and how many rows it holds.
std::pair<std::size_t, std::size_t> fillerOnlyLeaf(const std::string& file) {
    for (std::size_t page = 1; (page + 1) * kPageSize <= file.size(); ++page) {
        const std::string_view bytes = std::string_view(file).substr(page * kPageSize, kPageSize);
        if (static_cast<unsigned char>(bytes[0]) != 0x0D) continue;
        if (bytes.find("coins") != std::string_view::npos || bytes.find("UeserName") != std::string_view::npos ||
            bytes.find("CardBack") != std::string_view::npos)
            continue;
        const std::size_t cells = (static_cast<unsigned char>(bytes[3]) << 8) | static_cast<unsigned char>(bytes[4]);
        return {page, cells};
    }
    return {0, 0};
}

class SettingsSalvageTest : public testing::Test {
protected:
    test::TempDir dir_;
    fs::path path_ = dir_.path() / "settings.db";
};

TEST_F(SettingsSalvageTest, AnIntactFileGivesEveryRow) {
    const std::string file = writeSettings(path_);
    const Rows rows = SettingsSalvage::readImage(file);
    expectProfile(rows);
    EXPECT_EQ(fillersFound(rows), static_cast<std::size_t>(kFillers));
    EXPECT_EQ(rows.size(), kFillers + 5u);
}

// Whatever is overwritten, the rows on the pages that are left still read.
TEST_F(SettingsSalvageTest, RowsOnThePagesLeftStillRead) {
    const std::string original = writeSettings(path_);
    ASSERT_GT(original.size(), 4 * kPageSize);
    const auto [leaf, cellsOnLeaf] = fillerOnlyLeaf(original);
    ASSERT_NE(leaf, 0u);
    ASSERT_GT(cellsOnLeaf, 0u);

    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::size_t fillersLost;
    };
    const Case cases[] = {
        {"file header overwritten",
         [](std::string& f) { std::fill_n(f.begin(), 100, '\x5A'); }, 0},
        {"the whole first page overwritten",
         [](std::string& f) { std::fill_n(f.begin(), kPageSize, '\0'); }, 0},
        {"an inner page's header overwritten",
         [leaf = leaf](std::string& f) { std::fill_n(f.begin() + static_cast<std::ptrdiff_t>(leaf * kPageSize), 12, '\xFF'); },
         cellsOnLeaf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = original;
        c.damage(damaged);
        const Rows rows = SettingsSalvage::readImage(damaged);
        expectProfile(rows);
        EXPECT_EQ(fillersFound(rows), kFillers - c.fillersLost);
    }
}

// Random runs of garbage anywhere: the reader stays inside the image and
// makes no key up (each one it gives is there in the bytes).
TEST_F(SettingsSalvageTest, GarbageAnywhereIsReadSafely) {
    const std::string original = writeSettings(path_);
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = original;
        const int runs = 1 + static_cast<int>(random() % 4);
        for (int r = 0; r < runs; ++r) {
            const std::size_t at = random() % damaged.size();
            const std::size_t length = std::min<std::size_t>(1 + random() % 200, damaged.size() - at);
            for (std::size_t i = 0; i < length; ++i) damaged[at + i] = static_cast<char>(random());
        }
        if (round % 10 == 0) damaged.resize(random() % damaged.size());
        for (const auto& [key, value] : SettingsSalvage::readImage(damaged))
            ASSERT_NE(damaged.find(key), std::string::npos) << "round " << round;
    }
}

TEST_F(SettingsSalvageTest, NothingIsMadeOfWhatIsNotASettingsFile) {
    const std::string cases[] = {
        "",
        std::string(3 * kPageSize, '\0'),
        std::string(3 * kPageSize, '\xFF'),
        "SQLite format 3" + std::string(1, '\0') + std::string(2 * kPageSize, '\x0D'),
    };
    for (const std::string& file : cases) EXPECT_TRUE(SettingsSalvage::readImage(file).empty()) << file.size();

    // A database of another table of five columns: no row has a kind.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t(a TEXT, b TEXT, c, d, e);"
                           "INSERT INTO t VALUES('coins', 'x', 5, 1.0, 'y');"
                           "INSERT INTO t VALUES('name', 9, 5, 1.0, 'y');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(SettingsSalvage::read(path_).empty());
}

// Rows committed to the write-ahead log and not yet into the file are the
// newest: they win over the file's own copy of their page.
TEST_F(SettingsSalvageTest, TheLogsCommittedPagesWinOverTheFiles) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, "
                           "rval REAL, sval TEXT);"
                           "INSERT INTO prefs VALUES('coins', 1, 100, NULL, NULL);"
                           "INSERT INTO prefs VALUES('UeserName', 3, NULL, NULL, 'Ada');"
                           "PRAGMA wal_checkpoint(TRUNCATE);"
                           "UPDATE prefs SET ival = 250 WHERE key = 'coins';"
                           "INSERT INTO prefs VALUES('CardBack', 3, NULL, NULL, '0,1');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the connection holds the log open, as a crash would leave them.
    const std::string file = readFile(path_);
    const std::string wal = readFile(fs::path(path_) += "-wal");
    sqlite3_close(db);
    ASSERT_FALSE(wal.empty());

    const Rows fileOnly = SettingsSalvage::readImage(file);
    EXPECT_EQ(std::get<std::int32_t>(fileOnly.at("coins")), 100);
    EXPECT_FALSE(fileOnly.contains("CardBack"));

    std::string noHeader = file;
    std::fill_n(noHeader.begin(), 100, '\0');
    for (const std::string* image : {&file, static_cast<const std::string*>(&noHeader)}) {
        const Rows rows = SettingsSalvage::readImage(*image, wal);
        ASSERT_TRUE(rows.contains("coins"));
        EXPECT_EQ(std::get<std::int32_t>(rows.at("coins")), 250);
        EXPECT_EQ(std::get<std::string>(rows.at("UeserName")), "Ada");
        EXPECT_EQ(std::get<std::string>(rows.at("CardBack")), "0,1");
    }
}

}  // namespace
}  // namespace vantor
