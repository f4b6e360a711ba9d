#include "engine/DataFolder.h"
#include "engine/SqliteSettingsStore.h"
#include "match/ComputerLevel.h"
#include "rules/CardValue.h"
#include "rules/Deck.h"
#include "services/GamePreferences.h"
#include "modes/Simulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantor {
namespace {

class SimulatorTest : public testing::Test {
public:

    static std::vector<nlohmann::json> readRecord(const std::filesystem::path& file) {
        std::vector<nlohmann::json> events;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
        return events;
    }

protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "data"); }

    test::TempDir temp_;
    const std::filesystem::path& dir_ = temp_.path();
};

TEST_F(SimulatorTest, GamesReachTheScoreCardAndTheCoinsAddUp) {
    Simulator::Options options;
    options.games = 20;
    options.seed = 7;
    options.dataDir = dir_ / "data";
    Simulator::Report report = Simulator::run(options);

    SCOPED_TRACE(report.summary());
    EXPECT_EQ(report.games, 20);
    EXPECT_EQ(report.unfinished, 0);
    EXPECT_EQ(report.personWon + report.computerWon + report.drawn, 20);
    EXPECT_TRUE(report.coinsOk());
    EXPECT_NE(report.summary().find("coin check ok"), std::string::npos);
}

// A balance at the top of the range stays there after a won game; the check
// must stop at the same limit instead of calling that a loss of coins.
TEST_F(SimulatorTest, TheCoinCheckStopsAtTheSameLimitAsTheBalance) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    {
        SqliteSettingsStore seed(DataFolder::settingsDatabase(dir_ / "data"));
        seed.setInt("isFirstGameLaunch", 1);
        seed.setInt("coins", kMax);
        // Hard's person wins a game here; one sampled deal a decision keeps it quick.
        seed.setInt("HardSamples", 1);
    }
    Simulator::Options options;
    options.games = 4;
    options.seed = 7;
    options.person = "hard";
    options.dataDir = dir_ / "data";
    const Simulator::Report report = Simulator::run(options);

    SCOPED_TRACE(report.summary());
    ASSERT_EQ(report.unfinished, 0);
    // Only a won game pays more than its bet, past the limit.
    ASSERT_GT(report.personWon, 0);
    EXPECT_LE(report.actualCoins, kMax);
    EXPECT_TRUE(report.coinsOk());
    EXPECT_NE(report.summary().find("coin check ok"), std::string::npos);
}

// FNV-1a over every record file, in name order.
std::uint64_t digestOfRecords(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        for (char ch; in.get(ch);) {
            h ^= static_cast<unsigned char>(ch);
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

TEST_F(SimulatorTest, TheRecordsOfASeedStayByteForByteTheSame) {
    // The digest of `vantor --simulate 20 --seed 1 --record DIR` as the game
    // played before the engine's lookups and frame loop were made faster. A
    // change to the rules of play, the computer or the record format changes
    // it on purpose; anything else that changes it changed the game.
    constexpr std::uint64_t kDigest = 0xe93bd846f687f0eeull;
    Simulator::Options options;
    options.games = 20;
    options.seed = 1;
    options.dataDir = dir_ / "data";
    options.recordDir = dir_ / "records";
    Simulator::Report report = Simulator::run(options);
    ASSERT_TRUE(report.ok()) << report.summary();
    EXPECT_EQ(digestOfRecords(dir_ / "records"), kDigest) << std::hex << "digest 0x"
                                                          << digestOfRecords(dir_ / "records");
}

// Every record in `folder` holds a whole game whose moves agree with its
// deal: thirty cards dealt once each, one trump, thirty plays of the cards
// dealt to those places, fifteen tricks, and the scores of a finished round.
void checkRecords(const std::filesystem::path& folder, std::size_t games) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), games);

    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        auto events = SimulatorTest::readRecord(file);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front()["event"], "start");
        EXPECT_EQ(events.back()["event"], "end");

        // Who holds which card number, from the deal.
        std::map<std::pair<int, int>, std::pair<int, int>> held;  // (player, number) -> card
        std::set<std::pair<int, int>> dealt;
        int deals = 0, plays = 0, tricks = 0, trumps = 0;
        for (const auto& e : events) {
            std::string kind = e["event"];
            if (kind == "deal") {
                ++deals;
                int base = e["row"] == "hand" ? 1 : e["row"] == "closed" ? 6 : 11;
                std::pair<int, int> card{e["card"][0], e["card"][1]};
                EXPECT_TRUE(rules::isDeckCard(card.first, card.second));
                dealt.insert(card);
                held[{e["player"], base + e["slot"].get<int>()}] = card;
            } else if (kind == "play") {
                ++plays;
                std::pair<int, int> card{e["card"][0], e["card"][1]};
                auto it = held.find({e["player"], e["cardNumber"]});
                ASSERT_NE(it, held.end());
                EXPECT_EQ(it->second, card) << "a played card must be the one dealt to that place";
                held.erase(it);
            } else if (kind == "trick") {
                ++tricks;
            } else if (kind == "trump") {
                ++trumps;
                int suite = e["suite"];
                EXPECT_GE(suite, 1);
                EXPECT_LE(suite, 4);
            }
        }
        EXPECT_EQ(deals, 30);
        EXPECT_EQ(dealt.size(), 30u);
        EXPECT_EQ(trumps, 1);
        EXPECT_EQ(plays, 30);
        EXPECT_EQ(tricks, 15);
        EXPECT_TRUE(held.empty());
        const auto& end = events.back();
        EXPECT_EQ(end["playerOneScore"].get<int>() + end["playerTwoScore"].get<int>(), 0);
    }
}

TEST_F(SimulatorTest, ARecordHoldsTheWholeGameAndItsMovesAgreeWithTheDeal) {
    Simulator::Options options;
    options.games = 2;
    options.seed = 3;
    options.dataDir = dir_ / "data";
    options.recordDir = dir_ / "records";
    ASSERT_TRUE(Simulator::run(options).ok());
    checkRecords(dir_ / "records", 2);
}

// Faster animation changes when things happen, never what happens or in
// which order: the records still hold whole, consistent games. (At "normal"
// the digest above holds them to the byte.)
TEST_F(SimulatorTest, AtEveryAnimationSpeedTheGamesStayWholeAndTheCoinsAddUp) {
    std::vector<double> gameSeconds;
    for (AnimationSpeed speed : {AnimationSpeed::Normal, AnimationSpeed::Fast, AnimationSpeed::Instant}) {
        SCOPED_TRACE(GamePreferences::nameOf(speed));
        const auto folder = dir_ / GamePreferences::nameOf(speed);
        std::filesystem::create_directories(folder / "data");
        Simulator::Options options;
        options.games = 3;
        options.seed = 5;
        options.dataDir = folder / "data";
        options.recordDir = folder / "records";
        options.speed = speed;
        const Simulator::Report report = Simulator::run(options);
        EXPECT_TRUE(report.ok()) << report.summary();
        checkRecords(folder / "records", 3);
        gameSeconds.push_back(report.gameSeconds);
    }
    // And the faster speeds are faster.
    ASSERT_EQ(gameSeconds.size(), 3u);
    EXPECT_LT(gameSeconds[1], gameSeconds[0] * 0.6) << gameSeconds[0] << " s at normal, " << gameSeconds[1] << " s fast";
    EXPECT_LT(gameSeconds[2], gameSeconds[1] * 0.6) << gameSeconds[1] << " s fast, " << gameSeconds[2] << " s instant";
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records kept from before the computer had levels: at Normal the same seed
// must still give the very same games.
TEST_F(SimulatorTest, NormalLevelGamesAreTheSameAsBeforeTheLevelsCame) {
    for (const char* level : {"", "normal"}) {
        SCOPED_TRACE(level);
        const std::filesystem::path records = dir_ / (std::string("records-") + level);
        Simulator::Options options;
        options.games = 3;
        options.seed = 7;
        options.dataDir = dir_ / (std::string("data-") + level);
        std::filesystem::create_directories(options.dataDir);
        options.recordDir = records;
        options.computer = level;
        ASSERT_TRUE(Simulator::run(options).ok());
        for (const char* name : {"game-00001.jsonl", "game-00002.jsonl", "game-00003.jsonl"}) {
            const std::string kept = fileText(std::filesystem::path(VANTOR_TEST_SOURCE_DIR) / "match/records" / name);
            ASSERT_FALSE(kept.empty()) << name;
            EXPECT_EQ(fileText(records / name), kept) << name;
        }
    }
}

TEST_F(SimulatorTest, ThePersonCanPlayAtALevel) {
    for (const char* person : {"easy", "normal", "hard"}) {
        Simulator::Options options;
        options.games = 1;
        options.seed = 11;
        options.dataDir = dir_ / (std::string("data-") + person);
        std::filesystem::create_directories(options.dataDir);
        options.person = person;
        // Both sides searching, once, on few samples.
        options.computer = std::string(person) == "hard" ? "hard" : "easy";
        SqliteSettingsStore(DataFolder::settingsDatabase(options.dataDir)).setInt(ComputerLevel::kSamplesKey, 2);
        const Simulator::Report report = Simulator::run(options);
        EXPECT_TRUE(report.ok()) << person << ": " << report.summary();
    }
}

// Hard's searches in a headless run solve a fixed number of deals, so the
// same seed plays the same cards however fast the machine (and however busy)
// is; the stored count, where there is one, still wins.
TEST_F(SimulatorTest, HardGamesOfASeedAreTheSameOnEveryRun) {
    const auto play = [&](const std::string& name, int storedSamples) {
        Simulator::Options options;
        options.games = 1;
        options.seed = 5;
        options.computer = "hard";
        options.dataDir = dir_ / ("data-" + name);
        options.recordDir = dir_ / ("records-" + name);
        std::filesystem::create_directories(options.dataDir);
        if (storedSamples > 0) {
            SqliteSettingsStore(DataFolder::settingsDatabase(options.dataDir))
                .setInt(ComputerLevel::kSamplesKey, storedSamples);
        }
        const Simulator::Report report = Simulator::run(options);
        EXPECT_TRUE(report.ok()) << name << ": " << report.summary();
        return digestOfRecords(options.recordDir);
    };
    const std::uint64_t first = play("first", 0);
    EXPECT_EQ(play("second", 0), first);
    // A stored count of one deal a decision plays other cards somewhere in a game.
    EXPECT_NE(play("one deal", 1), first);
    EXPECT_EQ(ComputerLevel::samples(), 0);  // the run's count is gone with it
}

}  // namespace
}  // namespace vantor
