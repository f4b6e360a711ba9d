/*
 * Opens the round history from the score card with taps and checks the table it shows. openWith
 * first adds running scores to ScoreCardManager, then loads the Scorecard scene and taps
 * HistoryButton; the tests read the rows back through the Table component and the object names.
 * They cover an empty history, sorting and marking rounds, and scrolling a long list to its end.
 */
#include "match/ScoreCardManager.h"
#include "match/ScoreHistoryPanel.h"
#include "services/Table.h"

#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "scenes/ScorecardScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

// A prefix: the column's index, counted from 0, and /bg are appended to reach a header, so 3 leads
// to Round Result.
const std::string kHeader = "ScoreHistory/HistoryPanel/HistoryList/HistoryTable/content/columnRow/column";

// The score card's round history, opened from the score card by a tap.
class TableOnScoreCardTest : public ::testing::Test {
protected:
    TableOnScoreCardTest() { driver_.registerScene("Scorecard", &ScorecardScene::build); }
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }

    void openWith(const std::vector<int>& computerScores) {
        for (int s : computerScores) ScoreCardManager::AddScore(s);
        ASSERT_TRUE(driver_.loadScene("Scorecard"));
        ASSERT_TRUE(driver_.click("HistoryButton"));
        driver_.step();
    }

    Table* table() const { return driver_.findComponent<Table>("HistoryTable"); }

    std::vector<std::string> shownRounds() const {
        std::vector<std::string> names;
        const auto& children = table()->contentObject()->children();
        // Child 0 is passed over because the header row shares the content object. The names are
        // taken in child order, which is how a test sees the sorting.
        for (std::size_t i = 1; i < children.size(); ++i)
            if (children[i]->activeSelf()) names.push_back(children[i]->name());
        return names;
    }

    // Counts rows from 0, so cells(3) is round 4; at() throws for a row that does not exist.
    std::vector<std::string> cells(int row) const {
        std::vector<std::string> out;
        for (Text* t : table()->rowObjectList().at(static_cast<std::size_t>(row))->getComponentsInChildren<Text>())
            out.push_back(t->text);
        return out;
    }

    HeadlessDriver driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(TableOnScoreCardTest, BeforeAnyRoundTheHistorySaysSoWithoutAnError) {
    openWith({});
    EXPECT_NE(driver_.find("ScoreHistory"), nullptr);
    EXPECT_NE(driver_.find("HistoryEmpty"), nullptr);
    EXPECT_EQ(driver_.find("HistoryList"), nullptr);
    EXPECT_EQ(log_->count(LogLevel::Error, ""), 0u);

    ASSERT_TRUE(driver_.click("HistoryCloseButton"));
    // Closing removes the panel rather than hiding it, and the score card's own buttons can be
    // tapped.
    EXPECT_EQ(driver_.find("ScoreHistory"), nullptr);
    EXPECT_TRUE(driver_.clickable("PlayAgainButton"));
}

TEST_F(TableOnScoreCardTest, RoundsShowTheirScoresAndSortByARoundsResult) {
    // Running scores of the computer 2, -1, 0, 3: the person's rounds gave
    // -2, +3, -1 and -3.
    openWith({2, -1, 0, 3});
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(driver_.find("HistoryEmpty"), nullptr);
    EXPECT_EQ(table()->columns(), (std::vector<std::string>{"Round", "You", "Computer", "Round Result"}));
    EXPECT_EQ(shownRounds(), (std::vector<std::string>{"1", "2", "3", "4"}));
    // A round's result is the previous running score less the new one, starting from 0: 0 - 2 =
    // -2, then 2 - (-1) = 3. The You column is the computer's running score negated.
    EXPECT_EQ(cells(0), (std::vector<std::string>{"1", "-2", "2", "-2"}));
    EXPECT_EQ(cells(1), (std::vector<std::string>{"2", "1", "-1", "3"}));
    EXPECT_EQ(cells(3), (std::vector<std::string>{"4", "-3", "3", "-3"}));

    struct Step {
        int column;
        std::vector<std::string> rounds;
    };
    // Results by round are -2, 3, -1, -3, so ascending order is 4, 1, 3, 2; comparing them as text
    // would not give that. A second tap on the same header reverses the order, and a tap on
    // another column starts ascending again.
    const Step steps[] = {
        {3, {"4", "1", "3", "2"}},  // worst round first
        {3, {"2", "3", "1", "4"}},  // then best first
        {1, {"4", "1", "3", "2"}},  // by the running score
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(driver_.click(kHeader + std::to_string(s.column) + "/bg"));
        driver_.step();
        EXPECT_EQ(shownRounds(), s.rounds) << "column " << s.column;
    }

    // One round marked at a time.
    ASSERT_TRUE(driver_.click("item2_1"));
    ASSERT_TRUE(driver_.click("item4_1"));
    // The second tap replaces the first mark. The result is the index in the history, from 0, not
    // the place on screen: round 4 is shown first at this point, yet gives 3.
    EXPECT_EQ(table()->GetSelectResult(), (std::vector<int>{3}));

    // Opening again starts from the history's own order, nothing marked.
    ASSERT_TRUE(driver_.click("HistoryCloseButton"));
    ASSERT_TRUE(driver_.click("HistoryButton"));
    driver_.step();
    EXPECT_EQ(shownRounds(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(table()->GetSelectResult().empty());
    // With -1 no column is sorting, so the order tapped before closing is not carried over.
    EXPECT_EQ(table()->currentSortIndex(), -1);
    EXPECT_EQ(log_->count(LogLevel::Error, ""), 0u);
}

TEST_F(TableOnScoreCardTest, ALongHistoryScrollsToItsLastRound) {
    std::vector<int> scores;
    for (int i = 0; i < 14; ++i) scores.push_back(i % 5 - 2);
    openWith(scores);
    auto* list = driver_.findComponent<ScrollRect>("HistoryList");
    ASSERT_NE(list, nullptr);
    const Rect view = list->viewRect();
    const Rect header = table()->columnRowObject()->transform().worldRect();
    EXPECT_FLOAT_EQ(header.y, view.y) << "opens at the top";

    list->setNormalizedPosition({0, 1});
    driver_.step();
    const Rect last = table()->rowObjectList().back()->transform().worldRect();
    // y grows downwards, so at position 1 the lower edge of the last row must meet the lower edge
    // of the view.
    EXPECT_FLOAT_EQ(last.y + last.height, view.y + view.height);
    EXPECT_TRUE(driver_.click("item14_1"));
    EXPECT_EQ(table()->GetSelectResult(), (std::vector<int>{13}));
}

}  // namespace
}  // namespace vantor
