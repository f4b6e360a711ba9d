// The presenter draws a table model on card objects, whichever player sits at
// the bottom: the two-device table puts the local player there as player 1
// or 2.

#include "cards/Card.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "match/TablePresenter.h"
#include "match/TableTexts.h"
#include "rules/CardNumbers.h"
#include "rules/Deck.h"
#include "rules/TableState.h"
#include "scenes/CardObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// A table's card objects, with the presenter drawing on them.
class Board {
public:
    // `bottomPlayer` is 1 or 2 and decides which player's cards the bottom rows stand for. The
    // slots are built the same way for both seats.
    explicit Board(int bottomPlayer) {
        engine_.addRoot(CardObjects::makeCardServices());
        GameObject* board = engine_.addRoot(GameObject::create("Board"));
        // A reference into the presenter, so each assignment below fills the fields the presenter
        // draws on.
        TablePresenter::Objects& o = presenter.objects;
        o.bottomPlayer = bottomPlayer;
        // `made_` goes up before it is used and runs on across both players' rows, so the names
        // start at Slot1 and no two slots share one.
        for (auto* rows : {&o.bottom, &o.top})
            for (auto* row : {&rows->hand, &rows->closed, &rows->open})
                for (auto& slot : *row)
                    slot = board->addChild(CardObjects::makeCardSlot("Slot" + std::to_string(++made_), {}, false));
        o.bottomTrick = board->addChild(CardObjects::makeCardSlot("BottomTrick", {}, true));
        o.topTrick = board->addChild(CardObjects::makeCardSlot("TopTrick", {}, true));
        auto text = [&](const char* name) {
            GameObject* g = board->addChild(GameObject::create(name));
            return Ptr<Text>(g->addComponent<Text>());
        };
        o.statusText = text("Status");
        o.reasonText = text("Reason");
        o.turnText = text("Turn");
        o.bottomTricksText = text("BottomTricks");
        o.topTricksText = text("TopTricks");
    }

private:
    Engine engine_;  // first made, last gone
    int made_ = 0;

public:
    // Declared after the engine, so it is destroyed before it. Moving it above would leave its
    // pointers to the card objects outliving the engine that was given them.
    TablePresenter presenter;
};

// A table `plays` cards into play, with 3 carried in for player one.
rules::TableState midGame(unsigned seed, int plays) {
    // The seed alone fixes the shuffle and the plays, so a failing case can be repeated. Standard
    // libraries may shuffle differently, so tests should rely on the position's properties, not on
    // particular cards.
    std::mt19937 rng(seed);
    auto deck = rules::freshDeckOrder();
    std::shuffle(deck.begin(), deck.end(), rng);
    // An odd seed makes player two the caller: seed 107 gives caller 2 and, from 107 % 4 = 3, a
    // third argument of 4.
    rules::TableState t =
        rules::TableState::inPlay(deck, 1 + static_cast<int>(seed % 2), 1 + static_cast<int>(seed % 4), 3);
    for (int i = 0; i < plays; ++i) {
        const std::vector<int> legal = t.legalCards(t.whoseTurn());
        // Needs at least one legal card: `size() - 1` is unsigned and would wrap to a huge bound
        // on an empty list, so `plays` must stop before the cards run out.
        t.play(t.whoseTurn(), legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)]);
    }
    return t;
}

TEST(TablePresenterTest, ShowsEachPlayersCardsInTheRowsWhereHeSits) {
    for (int bottom : {1, 2}) {
        // A trick takes two cards, so 7 plays leave one led and unanswered, while 0 and 12 stop
        // between tricks.
        for (int plays : {0, 7, 12}) {
            SCOPED_TRACE("bottom " + std::to_string(bottom) + ", plays " + std::to_string(plays));
            Board board(bottom);
            TablePresenter& presenter = board.presenter;
            // Seeds 100 to 212 give each seat a turn as trump caller: 107 makes the top player the
            // caller, 207 the bottom one.
            const rules::TableState t = midGame(static_cast<unsigned>(bottom * 100 + plays), plays);
            presenter.showTable(t);
            for (int player = 1; player <= 2; ++player)
                for (int n = 1; n <= 15; ++n) {
                    SCOPED_TRACE("player " + std::to_string(player) + " card " + std::to_string(n));
                    GameObject* slot = presenter.slot(player, n);
                    ASSERT_NE(slot, nullptr);
                    // The rows of the player at the bottom are the bottom rows.
                    const auto& rows = player == bottom ? presenter.objects.bottom : presenter.objects.top;
                    // The card number picks the row: 13 is neither a hand nor a closed card, so it
                    // belongs to the open row.
                    const auto& row = rules::isHandCard(n) ? rows.hand : rules::isClosedCard(n) ? rows.closed : rows.open;
                    EXPECT_EQ(slot, row[static_cast<std::size_t>(rules::placeInRow(n))].get());
                    const rules::TableSlot& s = t.slot(player, n);
                    if (!s.present) {
                        // No engine step has run since the table was drawn, so a played card's
                        // slot can still be looked up, already marked for removal.
                        EXPECT_TRUE(slot->pendingDestroy());
                        continue;
                    }
                    const Card* card = slot->getComponent<Card>();
                    EXPECT_EQ(card->cardValue, s.card);
                    // The top hand is drawn face down; everything else as the table has it.
                    const bool topHand = player != bottom && rules::isHandCard(n);
                    EXPECT_EQ(card->isFaceUp, s.faceUp && !topHand);
                }
            if (!t.leading()) {
                const Card* trick = presenter.trickSlot(t.leader())->getComponent<Card>();
                EXPECT_EQ(trick->cardValue, t.ledCard());
                EXPECT_TRUE(presenter.trickSlot(t.leader())->getComponent<Image>()->visible());
                // `3 - leader` is the other player (1 gives 2, 2 gives 1), who has not answered
                // the lead yet, so his trick slot shows nothing.
                EXPECT_FALSE(presenter.trickSlot(3 - t.leader())->getComponent<Image>()->visible());
            }
            // "Tricks Won": this game's tricks against the targets; the carried
            // score (3 for player one) is not in them.
            const int bottomCount = t.tricksWon(bottom);
            // The trump caller's target is 8 and the other's 7. With player one at the bottom,
            // seed 100 expects "/8" and seed 107 "/7".
            EXPECT_EQ(presenter.objects.bottomTricksText->text,
                      "Tricks Won " + std::to_string(bottomCount) + "/" + (bottom == t.trumpCaller() ? "8" : "7"));
        }
    }
}

TEST(TablePresenterTest, DimsOnlyTheBottomPlayersFaceUpCardsHeMayNotPlayAndOnlyOnHisTurn) {
    Board board(1);
    TablePresenter& presenter = board.presenter;
    // Find a position where player one must follow suit, so some cards are refused.
    for (unsigned seed = 1; seed < 200; ++seed) {
        // Nine plays are four full tricks and a lead, so somebody is always about to follow.
        rules::TableState t = midGame(seed, 9);
        if (t.whoseTurn() != 1 || t.leading() || t.legalCards(1).size() == t.held(1).cards.size()) continue;
        presenter.showTable(t);
        const std::vector<int> legal = t.legalCards(1);
        int dimmed = 0;
        for (int n = 1; n <= 15; ++n) {
            GameObject* slot = presenter.slot(1, n);
            if (!t.slot(1, n).present) continue;
            const Color c = slot->getComponent<Image>()->color;
            // A face-down card is not legal either, but it must stay in full colour; only face-up
            // cards are dimmed.
            const bool shouldDim = t.slot(1, n).faceUp && std::find(legal.begin(), legal.end(), n) == legal.end();
            EXPECT_EQ(c, shouldDim ? TableTexts::kDimmedCard : Color::white()) << "card " << n;
            EXPECT_EQ(c.a, 1.0f) << "card " << n << " is see-through";
            dimmed += shouldDim ? 1 : 0;
        }
        // Without this the loop could pass on a position where no card was refused.
        EXPECT_GT(dimmed, 0);
        // Not his turn: everything in full colour.
        presenter.markPlayable(t, false);
        // These slots were dimmed just above, so this proves that the marks are taken back, not
        // merely that none were set.
        for (int n = 1; n <= 15; ++n)
            if (t.slot(1, n).present) {
                EXPECT_EQ(presenter.slot(1, n)->getComponent<Image>()->color, Color::white()) << "card " << n;
            }
        // One fitting position is enough; only a search through all the seeds without one reaches
        // the failure below.
        return;
    }
    FAIL() << "no position where player one must follow suit";
}

TEST(TablePresenterTest, ARefusalShowsIllegalMoveWithItsReasonUntilCleared) {
    Board board(2);
    TablePresenter& presenter = board.presenter;
    bool blinking = true;
    // `blinking` is declared first so that it outlives the routine whose condition refers to it.
    // No engine step follows, so both texts must be set by the call itself.
    Routine blink = presenter.refuse("Follow \u2665: you have 2 face up", [&] { return blinking; });
    EXPECT_EQ(presenter.objects.statusText->text, "Illegal Move");
    EXPECT_TRUE(presenter.objects.statusText->visible());
    EXPECT_EQ(presenter.objects.reasonText->text, "Follow \u2665: you have 2 face up");
    EXPECT_TRUE(presenter.objects.reasonText->visible());
    // `blinking` is still true here, so the texts are hidden by this call and not by the blink
    // coming to its end.
    presenter.clearRefusal();
    EXPECT_FALSE(presenter.objects.statusText->visible());
    EXPECT_FALSE(presenter.objects.reasonText->visible());
}

}  // namespace
}  // namespace vantor
