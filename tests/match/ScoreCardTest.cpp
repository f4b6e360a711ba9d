#include "match/ScoreCardManager.h"

#include "engine/Engine.h"
#include "engine/HeadlessDriver.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VirtualList.h"
#include "engine/MemorySettingsStore.h"
#include "engine/Rect.h"
#include "engine/Transform.h"
#include "match/GameRecord.h"
#include "profile/AchievementCatalog.h"
#include "profile/UserProfileManager.h"
#include "scenes/ScorecardScene.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Row = std::array<std::string, 6>;

class ScoreCardTest : public ::testing::Test {
protected:
    ScoreCardTest() { driver.registerScene("Scorecard", &ScorecardScene::build); }

    // These lookups search the scene again on every call, so they stay right after a test loads
    // the scene a second time; a stored pointer would still refer to the earlier scene's objects.
    GameObject* content() const { return driver.find("Content"); }
    VirtualList* list() const { return content()->getComponent<VirtualList>(); }
    ScrollRect* scroll() const { return driver.findComponent<ScrollRect>("ScoreList"); }

    static Row textsOf(const GameObject& row) {
        auto texts = row.getComponentsInChildren<Text>(true);
        EXPECT_EQ(texts.size(), 6u);
        Row r;
        for (std::size_t i = 0; i < r.size() && i < texts.size(); ++i) r[i] = texts[i]->text;
        return r;
    }

    // What a person sees of the list: the active rows overlapping its view,
    // top to bottom, each a row's height and a gap below the one before.
    std::vector<Row> onScreen() const {
        const Rect view = scroll()->viewRect();
        std::vector<std::pair<float, const GameObject*>> seen;
        for (const auto& row : content()->children()) {
            if (!row->activeInHierarchy()) continue;
            const Rect r = row->transform().worldRect();
            // Touching an edge does not count as being seen, but a partly cut row does. At the top
            // of the list the ninth row spans 490 to 544 in a view 520 high, so it is included.
            if (r.y + r.height <= view.y || r.y >= view.y + view.height) continue;
            seen.emplace_back(r.y, row.get());
        }
        // Recycled rows need not be children in display order. Pairs compare by y first and y
        // grows downward, so sorting gives top to bottom.
        std::sort(seen.begin(), seen.end());
        std::vector<Row> out;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (i > 0) {
                EXPECT_FLOAT_EQ(seen[i].first - seen[i - 1].first, kPitch);
            }
            out.push_back(textsOf(*seen[i].second));
        }
        return out;
    }

    // Every row, read off the screen a view at a time from the top down.
    std::vector<Row> rows() const {
        std::vector<Row> out;
        // Successive pages overlap, so the round label decides whether a row is new.
        std::set<std::string> rounds;
        scroll()->setNormalizedPosition({0, 0});
        for (int page = 0; page < 100000; ++page) {
            for (const Row& r : onScreen())
                if (rounds.insert(r[0]).second) out.push_back(r);
            // Tested after the page has been read, so the last page is not lost. The second
            // condition ends the loop for a list that fits its view and has nowhere to scroll.
            if (scroll()->normalizedPosition().y >= 1 || content()->transform().size.y <= kViewHeight) break;
            // Moves 460 down, one pitch less than the view, so a row cut off at the bottom of one
            // page is met again in full on the next. The page limit above merely stops a list that
            // never reaches its end.
            scroll()->scroll({0, -(kViewHeight - kPitch)});
        }
        return out;
    }

    static constexpr float kPitch = 60;  // a row and the gap under it
    static constexpr float kViewHeight = 520;

    HeadlessDriver driver;
};

// The left column: two buttons, the summary, the carry note and two more
// buttons, each clear of the others.
TEST_F(ScoreCardTest, TheLeftColumnsButtonsAndTextsKeepClearOfEachOther) {
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    const char* const names[] = {"HistoryButton", "NewSessionButton", "Summary", "CarryNote", "PlayAgainButton",
                                 "MenuButton"};
    std::vector<Rect> rects;
    for (const char* name : names) {
        GameObject* o = driver.find(name);
        ASSERT_NE(o, nullptr) << name;
        rects.push_back(o->transform().worldRect());
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << names[i] << " and " << names[j];
        }
}

TEST_F(ScoreCardTest, EmptyCardShowsZeroesAndNoRows) {
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    EXPECT_EQ(driver.text("Summary"), "Number Of Rounds Played: 0\n\nYour Score: 0\n\nComputer's Score: 0");
    EXPECT_EQ(content()->childCount(), 0u);
    // What other code finds in every scene by name or tag.
    EXPECT_NE(driver.find("SoundManager"), nullptr);
    EXPECT_NE(driver.engine().findWithTag("Background"), nullptr);
}

TEST_F(ScoreCardTest, OneRowPerRoundWithTheRunningScores) {
    driver.engine().settings().setString("UeserName", "Ann");
    for (int score : {1, -1, 0}) ScoreCardManager::AddScore(score);
    ASSERT_TRUE(driver.loadScene("Scorecard"));

    EXPECT_EQ(driver.text("Summary"), "Number Of Rounds Played: 3\n\nYour Score: 0\n\nComputer's Score: 0");
    const std::vector<Row> expected = {
        // The round's own result, then the running score after it.
        {"  1.", "Ann", "-1", "-1", "Computer", "1"},
        {"  2.", "Ann", "+2", "1", "Computer", "-1"},
        {"  3.", "Ann", "-1", "0", "Computer", "0"},
    };
    EXPECT_EQ(rows(), expected);
}

// A player who never named himself (nothing stored, or the field's
// placeholder stored for a new player) is "Player", never the placeholder.
TEST_F(ScoreCardTest, SummaryShowsTheLastRoundAndNoNameReadsPlayer) {
    for (int score : {2, 3}) ScoreCardManager::AddScore(score);
    for (const char* stored : {"", "Enter Your Name", "   "}) {
        SCOPED_TRACE(stored);
        driver.engine().settings().setString("UeserName", stored);
        ASSERT_TRUE(driver.loadScene("Scorecard"));
        EXPECT_EQ(driver.text("Summary"), "Number Of Rounds Played: 2\n\nYour Score: -3\n\nComputer's Score: 3");
        const std::vector<Row> expected = {
            {"  1.", "Player", "-2", "-2", "Computer", "2"},
            {"  2.", "Player", "-1", "-3", "Computer", "3"},
        };
        EXPECT_EQ(rows(), expected);
    }
}

TEST_F(ScoreCardTest, HistoryOutlivesTheSceneButNotTheApplication) {
    ScoreCardManager::AddScore(-1);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    // Added while the first scene is still loaded. The second load must show both rounds, with
    // numbering carried on from 1 to 2.
    ScoreCardManager::AddScore(4);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1][0], "  2.");
    std::vector<int> rounds;
    for (const auto& [round, score] : ScoreCardManager::playerOneScores()) rounds.push_back(round);
    EXPECT_EQ(rounds, (std::vector<int>{1, 2}));

    // The history is static, so it is constructing an Engine that empties it, even though the
    // fixture's own engine still exists.
    Engine restarted;  // a fresh start of the application
    EXPECT_TRUE(ScoreCardManager::playerOneScores().empty());
}

TEST_F(ScoreCardTest, LongHistoryScrollsToTheLastRow) {
    for (int i = 0; i < 25; ++i) ScoreCardManager::AddScore(i % 3 - 1);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    driver.step();
    ASSERT_NE(scroll(), nullptr);
    // It opens at the first round; the last is below the fold.
    std::vector<Row> first = onScreen();
    ASSERT_EQ(first.size(), 9u);  // the ninth partly
    EXPECT_EQ(first.front()[0], "  1.");
    EXPECT_EQ(first.back()[0], "  9.");

    scroll()->setNormalizedPosition({0, 1});
    driver.step();
    const Rect view = scroll()->viewRect();
    // rowFor takes an index from zero, so 24 is the row labelled 25. It is fetched after the
    // scroll and the step, when a row object stands for that index.
    GameObject* last = list()->rowFor(24);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(textsOf(*last)[0], "  25.");
    const Rect lastNow = last->transform().worldRect();
    EXPECT_GE(lastNow.y, view.y);
    // Half a pixel of slack absorbs float rounding in the scrolled position.
    EXPECT_LE(lastNow.y + lastNow.height, view.y + view.height + 0.5f);
    EXPECT_EQ(onScreen().back()[0], "  25.");
}

// Rounds of a long session: whatever part of the list is in view shows the
// rounds that belong there, and the scene holds a screenful of rows, not one
// object per round.
TEST_F(ScoreCardTest, EveryPartOfALongHistoryShowsItsRoundsFromAFewRows) {
    struct Case {
        int rounds;
        float position;
        int firstShown;  // round at the top of the view
        std::size_t shown;
    };
    // 5000 rounds: 10 + 4999 * 60 + 54 + 10 = 299 994 high, 299 474 of travel.
    const Case cases[] = {
        {1, 1, 1, 1}, {8, 1, 1, 8}, {9, 0, 1, 9}, {9, 1, 1, 9},  // 9 rows: 554, just over the view
        {5000, 0, 1, 9}, {5000, 1, 4992, 9}, {5000, 0.5f, 2496, 10},  // halfway: a part of a row at each end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rounds) + " rounds at " + std::to_string(c.position));
        ScoreCardManager::playerOneScores().clear();
        for (int i = 1; i <= c.rounds; ++i) ScoreCardManager::AddScore(i % 7 - 3);
        ASSERT_TRUE(driver.loadScene("Scorecard"));
        scroll()->setNormalizedPosition({0, c.position});
        driver.step();
        const std::vector<Row> seen = onScreen();
        ASSERT_EQ(seen.size(), c.shown);
        for (std::size_t k = 0; k < seen.size(); ++k) {
            const int round = c.firstShown + static_cast<int>(k);
            const int score = round % 7 - 3;
            const int before = round == 1 ? 0 : (round - 1) % 7 - 3;
            const int change = before - score;
            EXPECT_EQ(seen[k], (Row{"  " + std::to_string(round) + ".", "Player",
                                    (change > 0 ? "+" : "") + std::to_string(change), std::to_string(-score),
                                    "Computer", std::to_string(score)}));
        }
        EXPECT_LE(content()->childCount(), 10u);
        EXPECT_EQ(driver.text("Summary"), "Number Of Rounds Played: " + std::to_string(c.rounds) +
                                              "\n\nYour Score: " + std::to_string(-(c.rounds % 7 - 3)) +
                                              "\n\nComputer's Score: " + std::to_string(c.rounds % 7 - 3));
    }
}

TEST_F(ScoreCardTest, EveryRoundOfALongHistoryCanBeScrolledTo) {
    driver.engine().settings().setString("UeserName", "Ann");
    for (int i = 1; i <= 300; ++i) ScoreCardManager::AddScore(i % 5 - 2, i % 2 ? "Computer (Hard)" : "Computer");
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    const std::vector<Row> all = rows();
    ASSERT_EQ(all.size(), 300u);
    for (int i = 1; i <= 300; ++i) {
        const int score = i % 5 - 2;
        const int change = (i == 1 ? 0 : (i - 1) % 5 - 2) - score;
        EXPECT_EQ(all[static_cast<std::size_t>(i - 1)],
                  (Row{"  " + std::to_string(i) + ".", "Ann", (change > 0 ? "+" : "") + std::to_string(change),
                       std::to_string(-score), i % 2 ? "Computer (Hard)" : "Computer", std::to_string(score)}));
    }
}

TEST_F(ScoreCardTest, ADragAcrossTheRowsScrollsThem) {
    for (int i = 1; i <= 40; ++i) ScoreCardManager::AddScore(i);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    driver.step();
    const Rect view = scroll()->viewRect();
    const Vector2 from{view.x + view.width / 2, view.y + view.height - 20};
    EventSystem::pointerDown(driver.engine(), from);
    for (int step = 1; step <= 12; ++step)
        EventSystem::drag(driver.engine(), {from.x, from.y - 25 * static_cast<float>(step)});
    EventSystem::pointerUp(driver.engine(), {from.x, from.y - 300});
    driver.step();
    // 300 pixels up: four rows went by, the fifth shows its last pixels.
    const std::vector<Row> seen = onScreen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front()[0], "  5.");
    EXPECT_EQ(seen.front()[5], "5");
}

// A new session asks first; "No" changes nothing, "Yes" empties the running
// score and the rows and leaves every stored value and stored game as it was.
TEST_F(ScoreCardTest, NewSessionAsksFirstAndResetsTheRunningScoreAndNothingElse) {
    SettingsStore& settings = driver.engine().settings();
    UserProfileManager::setCoins(12345);
    const int quest = AchievementCatalog::everydayEntries().front()->id;
    settings.setString(std::to_string(quest), R"({"progress":"2","isClaimed":"False"})");
    settings.setString("108", R"({"progress":"1","isClaimed":"True"})");
    settings.setString("UeserName", "Ann");
    test::TempDir games;
    GameRecord::setFolder(games.path());
    struct RecordingOff {
        ~RecordingOff() { GameRecord::setFolder({}); }
    } recordingOff;
    { std::ofstream(games.path() / "game-1.jsonl") << "{\"event\":\"start\"}\n"; }
    auto storedGames = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(games.path()))
            names.push_back(e.path().filename().string());
        return names;
    };
    const auto filesBefore = storedGames();
    const auto* memory = dynamic_cast<const MemorySettingsStore*>(&settings);
    ASSERT_NE(memory, nullptr);
    const auto storedBefore = memory->entries();

    for (int score : {3, 8, 11}) ScoreCardManager::AddScore(score, "Computer (Hard)");
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    auto* manager = driver.findComponent<ScoreCardManager>("ScoreCardManager");
    ASSERT_NE(manager, nullptr);
    GameObject* dialog = manager->newSessionDialog.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeInHierarchy());

    ASSERT_TRUE(driver.click("NewSessionButton"));
    EXPECT_TRUE(dialog->activeInHierarchy());
    EXPECT_NE(driver.text("Question").find("Start a new session?"), std::string::npos);
    ASSERT_TRUE(driver.click("NewSessionNoButton"));
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_EQ(ScoreCardManager::playerOneScores().size(), 3u);
    EXPECT_EQ(rows().size(), 3u);

    ASSERT_TRUE(driver.click("NewSessionButton"));
    ASSERT_TRUE(driver.click("NewSessionYesButton"));
    EXPECT_FALSE(dialog->activeInHierarchy());
    EXPECT_TRUE(ScoreCardManager::playerOneScores().empty());
    EXPECT_EQ(driver.text("Summary"), "Number Of Rounds Played: 0\n\nYour Score: 0\n\nComputer's Score: 0");
    driver.step();
    EXPECT_TRUE(onScreen().empty());
    EXPECT_EQ(ScoreCardManager::opponentName(1), "Computer");

    // Coins, the quest and achievement counters, the name: all as they were.
    EXPECT_EQ(UserProfileManager::Coins(), 12345);
    EXPECT_EQ(memory->entries(), storedBefore);
    EXPECT_EQ(storedGames(), filesBefore);

    // The next round starts a fresh history at round 1.
    ScoreCardManager::AddScore(-2);
    EXPECT_EQ(ScoreCardManager::playerOneScores().begin()->first, 1);
    EXPECT_EQ(ScoreCardManager::roundResult(1), "+2");
}

}  // namespace
}  // namespace vantor
