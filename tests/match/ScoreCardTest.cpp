#include "match/ScoreCardManager.h"

#include "engine/Engine.h"
#include "engine/HeadlessDriver.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "scenes/ScorecardScene.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Row = std::array<std::string, 5>;

class ScoreCardTest : public ::testing::Test {
protected:
    ScoreCardTest() { driver.registerScene("Scorecard", &ScorecardScene::build); }

    GameObject* content() const { return driver.find("Content"); }

    std::vector<Row> rows() const {
        std::vector<Row> out;
        for (const auto& row : content()->children()) {
            auto texts = row->getComponentsInChildren<Text>(true);
            EXPECT_EQ(texts.size(), 5u);
            Row r;
            for (std::size_t i = 0; i < r.size() && i < texts.size(); ++i) r[i] = texts[i]->text;
            out.push_back(r);
        }
        return out;
    }

    HeadlessDriver driver;
};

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
        {"  1.", "Ann", "-1", "Computer", "1"},
        {"  2.", "Ann", "1", "Computer", "-1"},
        {"  3.", "Ann", "0", "Computer", "0"},
    };
    EXPECT_EQ(rows(), expected);
}

TEST_F(ScoreCardTest, SummaryShowsTheLastRoundAndNoNameReadsEmpty) {
    for (int score : {2, 3}) ScoreCardManager::AddScore(score);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    EXPECT_EQ(driver.text("Summary"), "Number Of Rounds Played: 2\n\nYour Score: -3\n\nComputer's Score: 3");
    const std::vector<Row> expected = {
        {"  1.", "", "-2", "Computer", "2"},
        {"  2.", "", "-3", "Computer", "3"},
    };
    EXPECT_EQ(rows(), expected);
}

TEST_F(ScoreCardTest, HistoryOutlivesTheSceneButNotTheApplication) {
    ScoreCardManager::AddScore(-1);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    ScoreCardManager::AddScore(4);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1][0], "  2.");
    std::vector<int> rounds;
    for (const auto& [round, score] : ScoreCardManager::playerOneScores()) rounds.push_back(round);
    EXPECT_EQ(rounds, (std::vector<int>{1, 2}));

    Engine restarted;  // a fresh start of the application
    EXPECT_TRUE(ScoreCardManager::playerOneScores().empty());
}

TEST_F(ScoreCardTest, LongHistoryScrollsToTheLastRow) {
    for (int i = 0; i < 25; ++i) ScoreCardManager::AddScore(i % 3 - 1);
    ASSERT_TRUE(driver.loadScene("Scorecard"));
    driver.step();
    auto* scroll = driver.findComponent<ScrollRect>("ScoreList");
    ASSERT_NE(scroll, nullptr);
    const Rect view = scroll->viewRect();
    const Rect last = content()->children().back()->transform().worldRect();
    EXPECT_GT(last.y, view.y + view.height);  // below the fold at first

    scroll->setNormalizedPosition({0, 1});
    driver.step();
    const Rect lastNow = content()->children().back()->transform().worldRect();
    EXPECT_GE(lastNow.y, view.y);
    EXPECT_LE(lastNow.y + lastNow.height, view.y + view.height + 0.5f);
}

}  // namespace
}  // namespace vantor
