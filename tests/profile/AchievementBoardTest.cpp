/*
 * Plays the achievement board through the headless driver and checks that its rows, the stored
 * records and the coin balance agree. Records live in the settings under the achievement's id, so
 * a test can plant one as text, reopen the board and compare both what is shown and what was
 * written back. openMenu must run before showBoard, because it finds the board the later helpers
 * use. Matches are played in the Game scene and count without the board being open.
 */
#include "profile/AchievementInterface.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "match/TrumpSelectionManager.h"
#include "profile/AchievementCatalog.h"
#include "profile/AchievementRecord.h"
#include "profile/AchievemetItem.h"
#include "profile/CoinAmount.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace vantor {
namespace {

constexpr const char* kRows = "AchievementBoard/AchievementPanel/AchievementList/Content/";

// Builds the expected text with the same toText the record type offers, so stored records can be
// compared as whole strings.
std::string record(int progress, bool claimed) { return AchievementRecord{progress, claimed}.toText(); }

// The board as the menu holds it, opened from the free-coins panel.
class AchievementBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        SceneCatalog::registerAll(d_.engine());
        settings().setInt("isFirstGameLaunch", 1);
        settings().setInt("coins", 10000);
        entry107_ = entryOf(107);
    }
    // The log outlives a single test, so the sink added in SetUp is taken out again here.
    void TearDown() override { Log::removeSink(log_); }

    SettingsStore& settings() { return d_.engine().settings(); }
    std::string stored(int id) { return settings().getString(std::to_string(id)); }

    static AchievementCatalog::Entry entryOf(int id) {
        // Gives nullptr for an id that is not on the board.
        for (const auto& e : AchievementCatalog::boardEntries())
            if (e->id == id) return e;
        return nullptr;
    }

    void openMenu() {
        ASSERT_TRUE(d_.loadScene("Menu"));
        // The board is looked for among the engine's roots and kept in board_, which is empty
        // until this has run.
        for (const auto& root : d_.engine().roots())
            if (root->name() == "AchievementBoard") board_ = root->getComponent<AchievementInterface>();
        ASSERT_TRUE(board_);
        ASSERT_FALSE(board_->gameObject().activeSelf());  // it comes hidden
    }
    // Free coins, then achievements; the rows are built on the board's first frame.
    void showBoard() {
        ASSERT_TRUE(d_.click("AddChipsButton"));
        ASSERT_TRUE(d_.click("AchievementButton"));
        d_.step();
        ASSERT_TRUE(board_->gameObject().activeSelf());
        // Opening the achievements must also close the free-coins panel it was reached from.
        ASSERT_FALSE(d_.find("AddChipsCanvas"));
    }
    void reopenBoard() {
        ASSERT_TRUE(d_.click("AchievementCloseButton"));
        // The close is given a frame of its own before the board is opened again, which makes the
        // rows show the settings as they are now.
        d_.step();
        ASSERT_FALSE(board_->gameObject().activeSelf());
        showBoard();
    }

    std::string rowPath(int id) { return kRows + std::string("AchievementRow") + std::to_string(id); }
    std::string progressOf(int id) { return d_.text(rowPath(id) + "/Progress"); }
    std::string claimLabelOf(int id) { return d_.text(rowPath(id) + "/Claim/Label"); }
    // Scrolls the list, as a player would, until the row is in view.
    void reveal(int id) {
        GameObject* row = d_.find(rowPath(id));
        ASSERT_TRUE(row);
        auto* list = board_->Content->parent()->getComponent<ScrollRect>();
        // The scroll distance is the view's centre minus the row's centre, on y only. With the
        // view centred at 300 and the row at 100, the list is scrolled by 200.
        list->scroll({0, list->viewRect().center().y - row->transform().worldRect().center().y});
    }
    bool claimable(int id) {
        // A row outside the view could be refused for that reason alone, so it is scrolled in
        // first and the answer depends on the button.
        reveal(id);
        return d_.clickable(rowPath(id) + "/Claim");
    }
    bool clickClaim(int id) {
        reveal(id);
        return d_.click(rowPath(id) + "/Claim");
    }

    // A win against the computer: a round is opened, and ended with the
    // person one trick above his target.
    void winMatch() {
        // A static value, so it can be set before the scene and its controller exist.
        GameController::TrumpCaller = 2;
        d_.engine().loadScene("Game");
        d_.step(2);
        ASSERT_EQ(d_.engine().activeSceneName(), "Game");
        auto* gc = d_.find("GameController")->getComponent<GameController>();
        auto* trump = gc->gameObject().getComponent<TrumpSelectionManager>();
        // The round must have reached the person's trump choice before the scores are overwritten,
        // and the wait is bounded in case it never does.
        ASSERT_TRUE(d_.runUntil([&] { return trump->isPlayerTrumpSelector; }, 10));
        gc->playerOneScore = 6;
        gc->playerTwoScore = 9;
        gc->startRoutine(gc->endGame());
        // No step comes between starting the routine and this check, so endGame must reach the
        // achievements in its first stretch, before it first waits.
        ASSERT_TRUE(log_->contains("Achievement 107 string "));
    }

    HeadlessDriver d_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    Ptr<AchievementInterface> board_;
    AchievementCatalog::Entry entry107_;
};

TEST_F(AchievementBoardTest, CountersCountFromTheFirstMatchBeforeTheBoardIsShown) {
    const auto entries = AchievementCatalog::boardEntries();
    // The first match of a new player, never having seen the board, counts
    // as a match started (1); it is not a win (the table's own tricks decide).
    winMatch();
    // The match was won, yet 2 and the other win counters must still read 0; just id 1 has moved.
    for (const auto& e : entries) EXPECT_EQ(stored(e->id), record(e->id == 1 ? 1 : 0, false)) << e->id;

    openMenu();
    showBoard();
    const auto& rows = board_->Content->children();
    ASSERT_EQ(rows.size(), entries.size());
    // Row i is compared with entry i, so the order of the rows is tested along with their
    // contents.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        SCOPED_TRACE(e->id);
        const int progress = e->id == 1 ? 1 : 0;
        auto* item = rows[i]->getComponent<AchievemetItem>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->id, e->id);
        EXPECT_EQ(item->achivementName->text, e->name);
        EXPECT_EQ(item->description->text, e->description);
        EXPECT_EQ(item->rewardText->text, CoinAmount::format(e->reward));
        EXPECT_EQ(item->icon->sprite->name, e->sprite->name);
        EXPECT_EQ(item->condition->text, std::to_string(progress) + "/" + std::to_string(e->condition));
        EXPECT_FALSE(claimable(e->id));
        // Showing a row must leave its record as it was.
        EXPECT_EQ(stored(e->id), record(progress, false));
    }

    // Matches started (1) and the wins (2, 3, 4, 100, 5, 6, 7, 107) count.
    winMatch();
    const std::set<int> won = {2, 3, 4, 100, 5, 6, 7, 107};
    // Id 1 now stands at 2 after two matches, the ids in the set at 1 from the second win, and the
    // rest at 0.
    for (const auto& e : entries)
        EXPECT_EQ(stored(e->id), record(e->id == 1 ? 2 : won.count(e->id) ? 1 : 0, false)) << e->id;
}

TEST_F(AchievementBoardTest, RowShowsTheStoredRecord) {
    // The cases below spell out "x/3", so they hold only while this entry's goal is 3.
    ASSERT_EQ(entry107_->condition, 3);
    struct Case {
        const char* what;
        const char* before;  // nullptr: no record
        const char* shown;
        bool claimable;
        const char* label;
        // The record expected after the board was reopened: showing a row also writes back a
        // repaired or capped one. A stored 7 is shown as 3/3 and becomes 3.
        std::string after;
        // Whether the record is unreadable, in which case it restarts at 0 unclaimed and an error
        // is logged.
        bool damaged;
    };
    const Case cases[] = {
        {"no record starts one at 0", nullptr, "0/3", false, "Claim", record(0, false), false},
        {"counting", R"({"progress":"1","isClaimed":"False"})", "1/3", false, "Claim", record(1, false), false},
        {"at the goal", R"({"progress":"3","isClaimed":"False"})", "3/3", true, "Claim", record(3, false), false},
        {"past the goal is kept at it", R"({"progress":"7","isClaimed":"False"})", "3/3", true, "Claim",
         record(3, false), false},
        {"claimed past the goal", R"({"progress":"5","isClaimed":"True"})", "3/3", false, "Claimed", record(3, true),
         false},
        {"any flag but False is claimed", R"({"progress":"3","isClaimed":"yes"})", "3/3", false, "Claimed",
         record(3, true), false},
        {"claimed and counting again", R"({"progress":"1","isClaimed":"True"})", "1/3", false, "Claimed",
         record(1, true), false},
        {"not JSON", "{oops", "0/3", false, "Claim", record(0, false), true},
        {"progress not a number", R"({"progress":"x","isClaimed":"True"})", "0/3", false, "Claim", record(0, false),
         true},
    };
    openMenu();
    showBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) {
            settings().setString("107", c.before);
        } else {
            // The key is removed rather than emptied, so that the case really has no record.
            settings().deleteKey("107");
        }
        // Cleared for each case, since an error left by an earlier one would satisfy the check
        // below.
        log_->clear();
        reopenBoard();
        EXPECT_EQ(progressOf(107), c.shown);
        // On failure the driver's reason for refusing the click is printed.
        EXPECT_EQ(claimable(107), c.claimable) << d_.clickRefusal(rowPath(107) + "/Claim");
        EXPECT_EQ(claimLabelOf(107), c.label);
        EXPECT_EQ(stored(107), c.after);
        // Compared both ways: a damaged record must log an error, and a readable one must not.
        EXPECT_EQ(log_->contains(LogLevel::Error, "Achivement 107 "), c.damaged);
    }
}

TEST_F(AchievementBoardTest, ClaimPaysOnceAndTheCounterStaysClaimed) {
    // The sums below rest on this reward: 10000 coins at the start plus 500 gives 10500.
    ASSERT_EQ(entry107_->reward, 500);
    openMenu();
    // Reached today: a count from an earlier day is reset as the menu opens.
    settings().setString("107", record(3, false));
    showBoard();
    GameObject* rewardPanel = board_->RewardPanel.get();
    ASSERT_TRUE(rewardPanel);
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_EQ(progressOf(107), "3/3");

    ASSERT_TRUE(clickClaim(107));
    // The new balance must show in the profile, in the settings and in the menu's label, with no
    // scene load in between.
    EXPECT_EQ(UserProfileManager::Coins(), 10500);
    EXPECT_EQ(settings().getInt("coins"), 10500);
    EXPECT_EQ(d_.text("MenuCoins"), "10,500");
    EXPECT_TRUE(rewardPanel->activeSelf());
    EXPECT_EQ(board_->RewardInfo->text, "You got 500 coins");
    EXPECT_EQ(stored(107), record(3, true));
    EXPECT_EQ(claimLabelOf(107), "Claimed");

    // Neither the button nor a direct call pays again.
    ASSERT_TRUE(d_.click("AchievementBoard/RewardPanel/RewardBox/RewardOkButton"));
    EXPECT_FALSE(rewardPanel->activeSelf());
    EXPECT_FALSE(clickClaim(107));
    // Calls the claim on the row itself, past the button's own refusal, so the method has to check
    // the claimed flag too.
    d_.find(rowPath(107))->getComponent<AchievemetItem>()->claimAchivement();
    EXPECT_EQ(UserProfileManager::Coins(), 10500);

    AchievementInterface::Increment(107);
    AchievementInterface::Increment(107);
    // Counting goes on past the goal while the board is closed to it: 3 and two increments give 5,
    // still claimed. Reopening brings the record back to 3 and keeps the flag.
    EXPECT_EQ(stored(107), record(5, true));
    reopenBoard();
    EXPECT_EQ(progressOf(107), "3/3");
    EXPECT_EQ(claimLabelOf(107), "Claimed");
    EXPECT_FALSE(claimable(107));
    EXPECT_EQ(stored(107), record(3, true));
}

TEST_F(AchievementBoardTest, BoardStepsForControlsMoveByOne) {
    openMenu();
    showBoard();
    settings().setString("3", record(4, true));
    board_->increment(3);
    // A step up keeps the claimed flag, whereas the step down that follows clears it.
    EXPECT_EQ(stored(3), record(5, true));
    board_->decrement(3);
    EXPECT_EQ(stored(3), record(4, false));
    d_.step();  // the old rows go at the end of the frame
    EXPECT_EQ(progressOf(3), "4/10");
    settings().setString("3", record(0, true));
    board_->decrement(3);
    // Progress stops at 0 instead of going negative, but the claimed flag is still cleared.
    EXPECT_EQ(stored(3), record(0, false));
    // Unlike the counters, they leave a missing or damaged record to the caller.
    EXPECT_THROW(board_->increment(999), std::runtime_error);
    settings().setString("3", "{oops");
    EXPECT_THROW(board_->decrement(3), std::runtime_error);
    // The failed step must leave the damaged text untouched.
    EXPECT_EQ(stored(3), "{oops");
}

}  // namespace
}  // namespace vantor
