// Stored values and the JSON files read at start, damaged at random (seeded:
// the seed is in the failure message): the game starts, shows its menu and
// keeps the coins within their range. Bounded to a few seconds; under the
// sanitizer build it is also a check for memory and undefined behaviour.

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/WallClock.h"
#include "profile/AchievementRecord.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "services/FeedAddress.h"
#include "services/MoreGames.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Cuts, flips, repeats and inserts the characters a parser cares about.
std::string mutate(std::string text, std::mt19937& rng) {
    static const std::string special = ",{}[]\":0-9.e\\\n\x80\xff";
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        if (text.empty()) text.push_back(',');
        const std::size_t at = rng() % text.size();
        switch (rng() % 6) {
            case 0: text[at] = static_cast<char>(text[at] ^ (1 << (rng() % 8))); break;
            case 1: text[at] = special[rng() % special.size()]; break;
            case 2: text.resize(at); break;
            case 3: text.insert(at, 1, special[rng() % special.size()]); break;
            case 4: text.insert(at, text.substr(at, 1 + rng() % 16), 0, std::string::npos); break;
            case 5: text.insert(at, std::string(1 + rng() % 5000, special[rng() % special.size()])); break;
        }
    }
    return text;
}

// A good value for each key the game reads at start, as it writes them.
struct SeedValue {
    const char* key;
    bool isText;
    std::int32_t number;
    const char* text;
};
const SeedValue kSeeds[] = {
    {"isFirstGameLaunch", false, 1, nullptr},
    {"coins", false, 4321, nullptr},
    {"match", false, 7, nullptr},
    {"win", false, 3, nullptr},
    {"winCoin", false, 900, nullptr},
    {"UeserName", true, 0, "Mira"},
    {"DP", false, 2, nullptr},
    {"card_Face", false, 1, nullptr},
    {"card_Back", false, 2, nullptr},
    {"bg", false, 3, nullptr},
    {"CardFace", true, 0, "1,"},
    {"CardBack", true, 0, "2,5,"},
    {"Background", true, 0, "3,"},
    {"QuestList", true, 0, "7,0,3,"},
    {"LastDayQuest", false, 10, nullptr},
    {"quest.latestDate", false, 19823, nullptr},
    {"calendar.state", true, 0, R"({"day":3,"claimedAt":"2024-04-09 10:00:00"})"},
    {"calendar.lastDate", true, 0, "2024-04-09"},
    {"LastDaySpinn", false, 9, nullptr},
    {"3roundOff", false, 2, nullptr},
    {"5", true, 0, R"({"progress":"20","isClaimed":"True"})"},
    {"102", true, 0, R"({"progress":"1","isClaimed":"False"})"},
    {"107", true, 0, R"({"progress":"0","isClaimed":"False"})"},
};

void storeDamaged(SettingsStore& settings, const SeedValue& seed, std::mt19937& rng) {
    constexpr std::int32_t kExtremes[] = {0, -1, 1, std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min(), 31, 32, 100000};
    switch (rng() % 5) {
        case 0:  // left as it was
            if (seed.isText) settings.setString(seed.key, seed.text);
            else settings.setInt(seed.key, seed.number);
            break;
        case 1:
            settings.setInt(seed.key, kExtremes[rng() % std::size(kExtremes)]);
            break;
        case 2:
            settings.setString(seed.key, mutate(seed.isText ? seed.text : std::to_string(seed.number), rng));
            break;
        case 3:
            settings.setFloat(seed.key, rng() % 2 ? std::numeric_limits<float>::quiet_NaN() : -1e30f);
            break;
        case 4:
            settings.deleteKey(seed.key);
            break;
    }
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(StoredDataFuzzTest, AStartOnDamagedValuesAndFilesShowsTheMenuWithCoinsInRange) {
    const std::uint32_t seed = 16042024;
    std::mt19937 rng(seed);
    auto log = std::make_shared<MemoryLogSink>();
    Log::clearSinks();
    Log::addSink(log);  // the refusals stay off the output

    const std::string appData =
        nlohmann::json::array({{{"App_Name", "Game 0"}, {"Package_Name", "com.maker.game0"}, {"Image", "https://127.0.0.1:1/0.png"}}})
            .dump();
    const std::string feedFile = R"({"host":"127.0.0.1:1","deployment":"AKfy-test_1","sheet":"x"})";
    const std::string feedBody = R"({"Sheet1":[{"App_Name":"A","Package_Name":"a.b","Image":"https://x/y.png"}],"Sheet2":1})";

    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        test::TempDir data;
        writeFile(data.path() / "App_Data", mutate(appData, rng));
        writeFile(data.path() / FeedAddress::kFileName, mutate(feedFile, rng));
        StorageUtilities::StorageHandler::setDataFolder(data.path());
        WallClock::set({2024, 4, 10, 12, 0, 0});
        {
            HeadlessDriver driver;
            SceneCatalog::registerAll(driver.engine());
            for (const SeedValue& s : kSeeds) storeDamaged(driver.engine().settings(), s, rng);

            // What the files and values are read by, one by one. A stored
            // list and a record refuse damage by throwing, which their
            // callers catch and log.
            try {
                (void)StorageUtilities::StorageHandler::LoadData("App_Data");
            } catch (const std::exception&) {
            }
            (void)FeedAddress::fromSettings(data.path());
            nlohmann::json feed;
            (void)MoreGames::parseFeed(mutate(feedBody, rng), feed);
            for (const char* key : {"5", "102", "107"}) {
                try {
                    (void)AchievementRecord::parse(driver.engine().settings().getString(key));
                } catch (const std::exception&) {
                }
            }

            // And the whole start: menu, calendar window, panels.
            ASSERT_TRUE(driver.loadScene(SceneCatalog::homeScene()));
            driver.runSeconds(3.5);
            EXPECT_EQ(driver.engine().activeSceneName(), SceneCatalog::homeScene());
            EXPECT_GE(UserProfileManager::Coins(), 0);
            const std::int32_t stored = driver.engine().settings().readInt(
                "coins", 0, std::numeric_limits<std::int32_t>::max(), -1);
            EXPECT_TRUE(stored == -1 || stored == UserProfileManager::Coins())
                << "held " << UserProfileManager::Coins() << ", stored " << stored;
        }
        StorageUtilities::StorageHandler::setDataFolder({});
    }
    Log::removeSink(log);
}

}  // namespace
}  // namespace vantor
