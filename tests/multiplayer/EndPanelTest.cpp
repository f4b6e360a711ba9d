// The end-of-game panel of the two-device match on either machine: the
// result as its heading (the panel covers the table's own result text), and
// a score list that scrolls once a match has more rows than fit.

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Rect.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "match/TablePresenter.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vantor {
namespace {

// Loads the multiplayer scene headless and ends games by calling the controller's and score card's
// Rpc methods directly, without a network. Each simulated ending adds a score row, then opens the
// result panel; the tests compare world rectangles frame by frame to judge layout, swelling and
// scrolling. The fixture keeps one scene for a whole test, so rows pile up and the panel has to be
// closed between endings. Rectangles that merely share an edge do not overlap here, yet still
// count as inside.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

class EndPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneCatalog::registerAll(d_.engine());
        UserProfileManager::loadProfile();
        // Follows the load so that the balance does not hang on the stored profile. It has to
        // cover another bet, because Play Again with too few coins leaves for the menu.
        UserProfileManager::setCoins(10000);
        ASSERT_TRUE(d_.loadScene("MultiplayerGame"));
        gc_ = d_.findComponent<MultiPlayerGameController>("GameController");
        card_ = d_.findComponent<MPScoreCardManager>("ScorecardManager");
        // A fatal failure here keeps the test body from running, so the tests use both pointers
        // unchecked.
        ASSERT_NE(gc_, nullptr);
        ASSERT_NE(card_, nullptr);
        MultiPlayerGameController::instance = gc_;
        gc_->PlayerOneName->text = "Me";
        // This label holds the opponent's name on either machine: the draw texts below say "Kim"
        // for position 2 as well.
        gc_->PlayerTwoName->text = "Kim";
    }

    // One game's end as the host's calls arrive: the results, then the result.
    void endGame(int position, int winner) {
        // Set before the result arrives, since the same winner reads as a win on one machine and a
        // loss on the other.
        gc_->myPosition = position;
        // Scores always cancel out: winner 1 gives 2 and -2, winner 2 gives -2 and 2, a draw gives
        // 0 and 0.
        const int one = winner == 1 ? 2 : winner == 2 ? -2 : 0;
        card_->RpcAddScore(one, -one);
        gc_->RpcGameOver(winner);
        d_.step();
    }
    GameObject& panel() { return *gc_->scoreBoard; }
    Rect rectOf(const char* name) {
        GameObject* o = panel().findChild(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing object fails the test without ending it, and the default rectangle avoids a
        // null dereference.
        return o ? o->transform().worldRect() : Rect{};
    }
    ScrollRect& list() { return *d_.findComponent<ScrollRect>("ScoreList"); }
    const std::vector<std::unique_ptr<GameObject>>& rows() { return card_->content->children(); }

    HeadlessDriver d_;
    // Both pointers refer to components of the scene held by the driver and are not owned here.
    MultiPlayerGameController* gc_ = nullptr;
    MPScoreCardManager* card_ = nullptr;
};

TEST_F(EndPanelTest, ThePanelsHeadingIsThisMachinesResultClearOfTheRestOfThePanel) {
    struct Case {
        int position;
        int winner;
        int caller;
        const char* heading;
        const char* words;  // under the heading: what a draw came from
    };
    const char* const win = "Game Over!\nYou Win...";
    const char* const loss = "Game Over!\nYou Lose...";
    const char* const draw = "Game Over!\nIt's a Draw";
    // In a draw the trump caller's target is 8 tricks and the other player's 7. So position 2
    // reads "you took 7" when player 1 called and "you took 8" when it called itself.
    const Case cases[] = {
        {1, 1, 1, win, ""},
        {1, 2, 1, loss, ""},
        {1, 0, 1, draw, "Draw: you took 8 tricks, Kim 7, both on target"},
        {2, 2, 1, win, ""},
        {2, 1, 2, loss, ""},
        {2, 0, 1, draw, "Draw: you took 7 tricks, Kim 8, both on target"},
        {2, 0, 2, draw, "Draw: you took 8 tricks, Kim 7, both on target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("machine of player " + std::to_string(c.position) + ", winner " + std::to_string(c.winner) +
                     ", caller " + std::to_string(c.caller));
        // Shown again for each case, so that finding it hidden afterwards proves this ending hid
        // it.
        gc_->whoseTurnText->setVisible(true);
        MultiPlayerGameController::TrumpCaller = c.caller;
        ASSERT_NE(gc_->scoreBoardHeading.get(), nullptr);
        // Measured before the game ends, as the size the swell is compared with and must return
        // to.
        const Rect rest = gc_->scoreBoardHeading->transform().worldRect();
        endGame(c.position, c.winner);
        EXPECT_FALSE(gc_->whoseTurnText->visible()) << "nobody is to play";
        ASSERT_TRUE(panel().activeInHierarchy());
        Text* heading = gc_->scoreBoardHeading.get();
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text, c.heading);
        EXPECT_EQ(gc_->gameOverText->text, c.heading);  // the table keeps its own
        EXPECT_TRUE(heading->visible());
        ASSERT_NE(gc_->scoreBoardWords.get(), nullptr);
        EXPECT_EQ(gc_->scoreBoardWords->text, c.words);

        // Through the win's swell (on this machine's win only) the heading
        // stays in the box and off the rest of the panel.
        float tallest = rest.height;
        bool gold = false;
        // The swell has to be over within these 240 frames, because size and colour are checked
        // right after the loop.
        for (int frame = 0; frame < 240; ++frame) {
            const Rect h = heading->transform().worldRect();
            tallest = std::max(tallest, h.height);
            gold = gold || heading->color == TablePresenter::kCelebrationGold;
            EXPECT_TRUE(inside(h, rectOf("ScoreBox"))) << "frame " << frame;
            for (const char* other : {"ScoreBoardWords", "ScoreTitle", "ScoreList", "PlayAgainButton"})
                EXPECT_FALSE(overlap(h, rectOf(other))) << other << ", frame " << frame;
            for (const Ptr<Text>& score : {gc_->playerOneScoreText, gc_->playerTwoScoreText})
                EXPECT_FALSE(overlap(h, score->transform().worldRect())) << score->text;
            d_.step();
        }
        for (const Ptr<Text>& score : {gc_->playerOneScoreText, gc_->playerTwoScoreText})
            EXPECT_FALSE(overlap(rectOf("ScoreBox"), score->transform().worldRect())) << score->text;
        const bool won = c.winner == c.position;
        // Checks both directions: with a resting height of 100, a win must pass 120 at some frame,
        // while a loss or draw must never do so.
        EXPECT_EQ(tallest > rest.height * 1.2f, won) << "tallest " << tallest;
        EXPECT_EQ(gold, won);
        EXPECT_FLOAT_EQ(heading->transform().worldRect().height, rest.height) << "back to its size";
        EXPECT_FALSE(heading->color == TablePresenter::kCelebrationGold);
        // Closed so that the next case sees the panel opened by its own ending.
        panel().setActive(false);
    }
}

TEST_F(EndPanelTest, ALongMatchScrollsTheListWithTheNewestRowInViewWhenThePanelOpens) {
    constexpr int kGames = 12;
    for (int game = 1; game <= kGames; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // Remainders by 2 and 3 run through all six pairs of position and winner, twice in twelve
        // games. Game 1 is position 2 with winner 1, game 2 is position 1 with winner 2.
        endGame(1 + game % 2, game % 3);
        // Fatal, because the last row is read next: one row per game, with earlier ones kept.
        ASSERT_EQ(rows().size(), static_cast<std::size_t>(game));
        const Rect view = list().viewRect();
        const Rect newest = rows().back()->transform().worldRect();
        // Half a unit of slack on both edges absorbs rounding in the scroll position.
        EXPECT_GE(newest.y, view.y - 0.5f);
        EXPECT_LE(newest.y + newest.height, view.y + view.height + 0.5f);
        panel().setActive(false);
    }
    // A thirteenth game whose panel stays open for the scrolling and keyboard checks.
    endGame(1, 1);
    const Rect view = list().viewRect();
    // Without this the drag would prove nothing, as the first row would already be in view.
    ASSERT_LT(rows().front()->transform().worldRect().y, view.y) << "the first rows scrolled out of view";

    // Dragging the list down brings the first row back; the wheel is the same scroll.
    const Vector2 at = view.center();
    EventSystem::pointerDown(d_.engine(), at);
    EventSystem::drag(d_.engine(), {at.x, at.y + 40});
    // However far the pointer goes, the list must stop with its first row in view instead of
    // following it all the way.
    EventSystem::drag(d_.engine(), {at.x, at.y + 2000});
    EventSystem::pointerUp(d_.engine(), {at.x, at.y + 2000});
    d_.step();
    const Rect first = rows().front()->transform().worldRect();
    EXPECT_GE(first.y, view.y - 0.5f);
    EXPECT_LE(first.y + first.height, view.y + view.height + 0.5f);
    // The opposite direction, again by a large amount, to bring the end of the list back.
    list().scroll({0, -5000});
    d_.step();
    // Asks for at least 40 units of the view below the last row's top edge.
    EXPECT_LE(rows().back()->transform().worldRect().y + 40, view.y + view.height + 0.5f);
    // Rows outside the list are not drawn over the panel.
    EXPECT_TRUE(inside(list().viewRect(), rectOf("ScoreBox")));
    EXPECT_FALSE(overlap(list().viewRect(), rectOf("PlayAgainButton")));

    // The keys reach the panel's button, as on the other panels.
    d_.pressKey(Key::Tab);
    d_.pressKey(Key::Enter);
    d_.step();
    EXPECT_FALSE(panel().activeSelf()) << "Play Again by the keyboard";
}

}  // namespace
}  // namespace vantor
