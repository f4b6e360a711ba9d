#include "profile/DailyQuest.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "profile/AchievementInterface.h"
#include "profile/AchievementRecord.h"
#include "profile/QuestCatalog.h"
#include "profile/UserProfileManager.h"
#include "scenes/DailyQuestPanel.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// Answers the positions it is given and records the bounds it was asked for;
// a draw nobody scripted is a failure.
class ScriptedPositions final : public RandomSource {
public:
    std::deque<int> answers;
    std::vector<std::pair<int, int>> asked;

    int range(int minInclusive, int maxExclusive) override {
        asked.emplace_back(minInclusive, maxExclusive);
        if (answers.empty()) {
            ADD_FAILURE() << "an unscripted draw in [" << minInclusive << ", " << maxExclusive << ")";
            return minInclusive;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    float value() override { return 0; }
};

// The quest list's indices are ids minus 100 (QuestCatalog is in id order).
// Positions 7, 0, 2 out of the shrinking pool draw the indices 7, 0 and 3.
const std::deque<int> kDraw703 = {7, 0, 2};

class DailyQuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::setSource(random_);
        Log::addSink(log_);
        d_.registerScene("Quests", [](Scene& scene) { scene.add(DailyQuestPanel::build()); });
    }
    void TearDown() override {
        Log::removeSink(log_);
        Random::setSource(nullptr);
    }

    SettingsStore& settings() { return d_.engine().settings(); }

    // A fresh menu on that date, its quest panel opened the way the free-coins
    // panel opens it.
    DailyQuest& open(const DateTime& when, std::deque<int> draw = {}) {
        WallClock::set(when);
        random_->answers = std::move(draw);
        random_->asked.clear();
        EXPECT_TRUE(d_.loadScene("Quests"));
        panel_ = d_.engine().roots().front().get();
        panel_->setActive(true);
        d_.step(2);  // start, then the rows' layout
        return *panel_->getComponent<DailyQuest>();
    }

    // Hides and shows the panel again, as closing and reopening it does.
    void reopen() {
        panel_->setActive(false);
        panel_->setActive(true);
        d_.step(2);
    }

    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        GameObject* content = d_.find("DailyQuestPanel/DailyQuestBox/DailyQuestList/Content");
        if (!content) return names;
        for (const auto& row : content->children())
            if (!row->pendingDestroy()) names.push_back(row->name());
        return names;
    }

    AchievementRecord record(int id) { return AchievementRecord::parse(settings().getString(std::to_string(id))); }
    void store(int id, AchievementRecord r) { settings().setString(std::to_string(id), r.toText()); }
    // A part of a quest row, by its path from the scene's root.
    static std::string row(int id, const std::string& part) {
        return "DailyQuestPanel/DailyQuestBox/DailyQuestList/Content/QuestRow" + std::to_string(id) + "/" + part;
    }
    bool claimable(int id) { return d_.clickable(row(id, "Claim")); }

    HeadlessDriver d_;
    std::shared_ptr<ScriptedPositions> random_ = std::make_shared<ScriptedPositions>();
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    GameObject* panel_ = nullptr;
};

// Each new day takes 10 off every quest: a goal above 10 would survive the
// reset, and two quests on one counter would share a record.
TEST(QuestCatalogTest, TenQuestsOnDistinctEverydayCountersWithGoalsTheDailyResetClears) {
    const auto quests = QuestCatalog::quests();
    ASSERT_EQ(quests.size(), 10u);
    std::vector<bool> seen(10, false);
    for (const auto& q : quests) {
        SCOPED_TRACE(q->id);
        ASSERT_GE(q->id, 100);
        ASSERT_LE(q->id, 109);
        EXPECT_FALSE(seen[static_cast<std::size_t>(q->id - 100)]);
        seen[static_cast<std::size_t>(q->id - 100)] = true;
        EXPECT_GE(q->condition, 1);
        EXPECT_LE(q->condition, QuestCatalog::kMaxGoal);
        EXPECT_GT(q->reward, 0);
        EXPECT_FALSE(q->name.empty());
        EXPECT_FALSE(q->description.empty());
    }
}

TEST_F(DailyQuestTest, FirstOpeningEverDrawsThreeDifferentQuestsAndResetsEveryRecordedQuest) {
    store(100, {13, true});  // drawn today
    store(105, {4, true});   // not drawn today, still reset

    DailyQuest& quests = open({2024, 5, 6, 9, 30, 0}, kDraw703);

    // Each draw is from the pool that is left, so no quest comes twice.
    EXPECT_EQ(random_->asked, (std::vector<std::pair<int, int>>{{0, 10}, {0, 9}, {0, 8}}));
    EXPECT_EQ(settings().getString("QuestList"), "7,0,3,");
    EXPECT_EQ(settings().getInt("LastDayQuest"), 6);
    EXPECT_TRUE(quests.isNewDay);
    EXPECT_TRUE(log_->contains("Date.day: 6 added"));
    ASSERT_EQ(quests.TodayQuest.size(), 3u);
    EXPECT_EQ(quests.TodayQuest[0]->id, 107);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"QuestRow107", "QuestRow100", "QuestRow103"}));

    EXPECT_EQ(record(100), (AchievementRecord{3, false}));
    EXPECT_EQ(d_.text(row(100, "Progress")), "3/5");
    EXPECT_EQ(record(105), (AchievementRecord{0, false}));
    // A quest never shown has no record, and the reset does not make one.
    EXPECT_FALSE(settings().hasKey("108"));
}

TEST_F(DailyQuestTest, LaterOpeningOnTheSameDayOfTheMonthShowsTheSameQuestsWithoutReset) {
    struct Case {
        const char* what;
        DateTime later;
    };
    const Case cases[] = {
        {"the same day", {2024, 5, 6, 22, 15, 0}},
        // The day of the month alone counts.
        {"the same day of a later month", {2024, 6, 6, 8, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().deleteAll();
        open({2024, 5, 6, 9, 30, 0}, kDraw703);
        AchievementInterface::Increment(107);
        AchievementInterface::Increment(107);

        DailyQuest& quests = open(c.later);
        EXPECT_TRUE(random_->asked.empty());
        EXPECT_FALSE(quests.isNewDay);
        EXPECT_TRUE(log_->contains("Quest List :7,0,3,"));
        EXPECT_EQ(rowNames(), (std::vector<std::string>{"QuestRow107", "QuestRow100", "QuestRow103"}));
        EXPECT_EQ(record(107), (AchievementRecord{2, false}));
        EXPECT_EQ(d_.text(row(107, "Progress")), "2/3");
    }
}

TEST_F(DailyQuestTest, QuestClaimedYesterdayIsClaimableAgainOnceReachedToday) {
    UserProfileManager::setCoins(1000);
    // Quest 103: "choose suit 4 as trump 3 times" for 150 coins.
    open({2024, 5, 6, 20, 0, 0}, {3, 0, 0});
    ASSERT_EQ(rowNames().front(), "QuestRow103");
    for (int i = 0; i < 3; ++i) AchievementInterface::Increment(103);
    reopen();
    EXPECT_EQ(d_.text(row(103, "Progress")), "3/3");
    ASSERT_TRUE(d_.click(row(103, "Claim")));
    d_.step();
    EXPECT_EQ(UserProfileManager::Coins(), 1150);
    EXPECT_EQ(d_.text("DailyQuestPanel/RewardPanel/RewardBox/RewardInfo"), "You got 150 coins");
    EXPECT_EQ(d_.text(row(103, "Claim/Label")), "Claimed");
    EXPECT_EQ(record(103), (AchievementRecord{3, true}));
    EXPECT_FALSE(claimable(103));

    // The next day draws anew; quest 103 comes again.
    DailyQuest& today = open({2024, 5, 7, 8, 0, 0}, {3, 5, 1});
    EXPECT_TRUE(today.isNewDay);
    EXPECT_EQ(random_->asked.size(), 3u);
    EXPECT_EQ(settings().getString("QuestList"), "3,6,1,");
    EXPECT_EQ(record(103), (AchievementRecord{0, false}));
    EXPECT_EQ(d_.text(row(103, "Progress")), "0/3");
    EXPECT_FALSE(claimable(103));
    EXPECT_FALSE(d_.find("RewardPanel"));

    for (int i = 0; i < 3; ++i) AchievementInterface::Increment(103);
    reopen();
    EXPECT_EQ(d_.text(row(103, "Progress")), "3/3");
    ASSERT_TRUE(d_.click(row(103, "Claim")));
    EXPECT_EQ(UserProfileManager::Coins(), 1300);
}

// A clock set back (or another time zone) is not a new day: the claimed
// quest stays claimed and nothing is drawn or reset to pay again.
TEST_F(DailyQuestTest, AClockSetBackKeepsTodaysQuestsClaimed) {
    UserProfileManager::setCoins(1000);
    open({2024, 5, 6, 20, 0, 0}, {3, 0, 0});
    for (int i = 0; i < 3; ++i) AchievementInterface::Increment(103);
    reopen();
    ASSERT_TRUE(d_.click(row(103, "Claim")));
    ASSERT_EQ(UserProfileManager::Coins(), 1150);

    const DateTime earlier[] = {{2024, 5, 5, 23, 0, 0}, {2024, 4, 30, 9, 0, 0}, {2023, 5, 6, 9, 0, 0}};
    for (const DateTime& when : earlier) {
        SCOPED_TRACE(std::to_string(when.month) + "/" + std::to_string(when.day));
        log_->clear();
        DailyQuest& quests = open(when, {5, 5, 5});
        EXPECT_FALSE(quests.isNewDay);
        EXPECT_TRUE(random_->asked.empty());
        EXPECT_EQ(record(103), (AchievementRecord{3, true}));
        EXPECT_FALSE(claimable(103));
        EXPECT_TRUE(log_->contains(LogLevel::Warning, "is before the latest date the quests were opened on"));
    }
    EXPECT_EQ(UserProfileManager::Coins(), 1150);

    // The next real day draws anew.
    EXPECT_TRUE(open({2024, 5, 7, 8, 0, 0}, {3, 5, 1}).isNewDay);
}

TEST_F(DailyQuestTest, StoredQuestListPiecesThatAreNotQuestsAreLoggedAndSkipped) {
    struct Case {
        std::string stored;
        std::vector<std::string> rows;
        const char* logged;  // what its warning says, if any
        std::size_t lines;   // warnings about the list: one, and one more for its length
    };
    const Case cases[] = {
        {"7,x,12,-1,,3,", {"QuestRow107", "QuestRow103"}, "\"x\" is not the index of a quest, nor are 3 more pieces", 1},
        // Only what precedes a comma is read.
        {"4,9", {"QuestRow104"}, nullptr, 0},
        {"", {}, nullptr, 0},
        // No more entries are read than there are quests.
        {std::string(100000, ','), {}, "more than 10 entries", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().setInt("LastDayQuest", 6);
        settings().setString("QuestList", c.stored);
        log_->clear();
        open({2024, 5, 6, 12, 0, 0});
        EXPECT_EQ(rowNames(), c.rows);
        EXPECT_EQ(log_->count(LogLevel::Warning, "\"QuestList\""), c.lines);
        if (c.logged) {
            EXPECT_TRUE(log_->contains(LogLevel::Warning, c.logged));
        }
    }
}

}  // namespace
}  // namespace vantor
