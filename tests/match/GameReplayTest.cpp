// A game is its start plus its moves: every record, fed into the table model,
// gives the tricks and the end the record wrote.

#include "engine/DataFolder.h"
#include "engine/SqliteSettingsStore.h"
#include "match/ComputerLevel.h"
#include "match/GameReplay.h"
#include "modes/Simulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Replays recorded games through GameReplay and checks that a true record agrees while a falsified
// one is caught. Records are .jsonl files with one JSON event per line: recordsIn lists a folder's
// files and readRecord parses one of them. Two tests hand whole files to GameReplay::checkFile,
// where an empty string means agreement, first for the stored records and then for games simulated
// on the spot. The last test feeds a GameReplay event by event with one event altered, and expects
// a named problem.
std::vector<std::filesystem::path> recordsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes files.front() in the last test the
    // same record on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Keeps one element per line, so an index into the result is also the line's place in the file;
// parse throws on an empty or broken line instead of skipping it.
std::vector<nlohmann::json> readRecord(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(GameReplayTest, TheStoredRecordsReplayTrickForTrick) {
    const auto files = recordsIn(std::filesystem::path(VANTOR_TEST_SOURCE_DIR) / "match" / "records");
    // With no files the loop below would pass without having checked anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) EXPECT_EQ(GameReplay::checkFile(file), "") << file;
}

TEST(GameReplayTest, FreshlySimulatedGamesReplayTrickForTrick) {
    test::TempDir dir;
    for (const char* person : {"random", "hard"}) {
        SCOPED_TRACE(person);
        Simulator::Options options;
        options.games = 6;
        options.seed = 5;
        options.person = person;
        options.computer = "easy";
        // Separate folders per person, so the count of six below sees this person's records alone.
        options.dataDir = dir.path() / person / "data";
        options.recordDir = dir.path() / person / "records";
        std::filesystem::create_directories(options.dataDir);
        // A Hard person's game is the same record to replay with few samples.
        SqliteSettingsStore(DataFolder::settingsDatabase(options.dataDir)).setInt(ComputerLevel::kSamplesKey, 2);
        const Simulator::Report report = Simulator::run(options);
        ASSERT_TRUE(report.ok()) << report.summary();
        const auto files = recordsIn(options.recordDir);
        ASSERT_EQ(files.size(), 6u);
        for (const auto& file : files) EXPECT_EQ(GameReplay::checkFile(file), "") << file;
    }
}

// The check can fail: each change of one line of a real record is caught.
TEST(GameReplayTest, ARecordThatDisagreesWithTheTableIsCaught) {
    const auto files = recordsIn(std::filesystem::path(VANTOR_TEST_SOURCE_DIR) / "match" / "records");
    ASSERT_FALSE(files.empty());
    const std::vector<nlohmann::json> events = readRecord(files.front());
    // Gives the index of the first event of a kind, or events.size() when there is none, which the
    // ASSERT_LT below turns into a failure.
    auto first = [&](const std::string& kind) {
        return static_cast<std::size_t>(
            std::find_if(events.begin(), events.end(), [&](const nlohmann::json& e) { return e["event"] == kind; }) -
            events.begin());
    };
    struct Case {
        const char* what;
        std::size_t line;
        std::function<void(nlohmann::json&)> change;
    };
    // The changes keep the values plausible: winner 1 becomes 2, card number 5 becomes 1 and 7
    // becomes 3, result 2 becomes 0.
    const Case cases[] = {
        {"a trick given to the other player", first("trick"), [](nlohmann::json& e) { e["winner"] = 3 - e["winner"].get<int>(); }},
        {"a trick count one too high", first("trick"), [](nlohmann::json& e) { e["playerOneTricks"] = e["playerOneTricks"].get<int>() + 1; }},
        {"a card played that is not in its slot", first("play"), [](nlohmann::json& e) { e["cardNumber"] = e["cardNumber"].get<int>() % 5 + 1; }},
        {"a dealt card in the wrong row", first("deal"), [](nlohmann::json& e) { e["row"] = "closed"; }},
        {"the end's scores swapped", first("end"), [](nlohmann::json& e) { std::swap(e["playerOneScore"], e["playerTwoScore"]); }},
        {"another result", first("end"), [](nlohmann::json& e) { e["result"] = (e["result"].get<int>() + 1) % 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.line, events.size());
        GameReplay replay;
        bool agreed = true;
        for (std::size_t i = 0; i < events.size() && agreed; ++i) {
            // A copy, so that one case's change does not leak into the next.
            nlohmann::json e = events[i];
            if (i == c.line) c.change(e);
            agreed = replay.feed(e);
        }
        // Caught means that feed refused an event, or that the whole record went through without
        // reaching an end.
        EXPECT_FALSE(agreed && replay.ended());
        EXPECT_NE(replay.problem(), "");
    }
}

}  // namespace
}  // namespace vantor
