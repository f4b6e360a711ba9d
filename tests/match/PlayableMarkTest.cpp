// The table marks the person's playable cards and says why a card is refused.

#include "match/TableTexts.h"
#include "tests/match/MatchFixture.h"

#include <array>

#include <set>
#include <string>
#include <vector>

namespace vantor::matchtest {
namespace {

class PlayableMarkTest : public MatchFixture {
protected:
    // Face up and drawn in full colour: what the player reads as "playable".
    std::set<int> marked() {
        std::set<int> out;
        for (int n = 1; n <= 15; ++n) {
            Card* card = personCard(n);
            if (!card || card->gameObject().pendingDestroy()) continue;
            const Color c = card->gameObject().getComponent<Image>()->color;
            if (card->isFaceUp && c == Color::white()) out.insert(n);
            if (!card->isFaceUp) {
                EXPECT_EQ(c, Color::white()) << "face-down card " << n << " is tinted";
            }
        }
        return out;
    }
};

// Hearts 1, diamonds 2, clubs 3, spades 4. No club is face up unless a case
// turns closed card 6 or 8; the closed heart (8 of card 10) is face down.
const std::vector<CardValue> kHand = {{1, 9}, {1, 10}, {4, 7}, {4, 14}, {1, 12}};
const std::vector<CardValue> kOpen = {{2, 11}, {2, 12}, {4, 12}, {4, 13}, {2, 8}};
const std::vector<CardValue> kClosed = {{3, 9}, {2, 13}, {3, 11}, {4, 8}, {1, 8}};
// The computer leads what a case needs, after taking a diamond when a case
// turns a closed card.
const std::vector<CardValue> kComputerHand = {{1, 14}, {2, 14}, {3, 14}};

// The table where the person is to play: the computer has led `led` (the
// person leads when it is (0, 0)), after a first trick in which the person
// led each open card on a closed card of `turned` and the computer took it
// with a higher diamond.
rules::TableState positionFor(CardValue led, const std::vector<int>& turned) {
    Layout layout;
    layout.personHand = kHand;
    layout.personClosed = kClosed;
    layout.personOpen = kOpen;
    layout.computerHand = kComputerHand;
    // The person leads the first trick when it must lead, or must open the way.
    const int caller = led == CardValue{} || !turned.empty() ? 2 : 1;
    const std::vector<CardValue> cards = layout.deck(caller);
    std::array<CardValue, 30> deck;
    std::copy(cards.begin(), cards.end(), deck.begin());
    rules::TableState t = rules::TableState::inPlay(deck, caller, 4);
    for (int closed : turned) {
        t.play(2, closed + 5);
        t.play(1, t.cardNumberOf(1, {2, 14}));
    }
    if (led != CardValue{}) t.play(1, t.cardNumberOf(1, led));
    return t;
}

TEST_F(PlayableMarkTest, TheMarkedCardsAreExactlyTheLegalOnes) {
    struct Case {
        const char* what;
        CardValue led;             // (0, 0): the person leads
        std::vector<int> turned;   // closed cards whose open card is gone
        std::set<int> legal;
        int refused;               // a card to tap that must be refused, or 0
        std::string reason;
    };
    const std::set<int> allFaceUp = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {"leading", {}, {}, allFaceUp, 8, "That card is still face down"},
        {"follow from the hand", {1, 14}, {}, {1, 2, 5}, 3, "Follow \u2665: you have 3 face up"},
        {"follow from an open card", {2, 14}, {}, {11, 12, 15}, 1, "Follow \u2666: you have 3 face up"},
        {"follow from a turned closed card", {3, 14}, {6}, {6}, 12, "Follow \u2663: you have one face up"},
        {"cannot follow: the clubs are face down", {3, 14}, {}, allFaceUp, 0, ""},
        {"cannot follow, a turned card of another suit", {3, 14}, {7},
         {1, 2, 3, 4, 5, 7, 11, 13, 14, 15}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        openGame(1);
        ASSERT_TRUE(runUntilPersonTurn());
        const rules::TableState position = positionFor(c.led, c.turned);
        ASSERT_EQ(position.whoseTurn(), 2);
        gc()->resumeFrom(position);
        d().step();
        const std::set<int>& legal = c.legal;

        EXPECT_EQ(marked(), legal);
        std::vector<int> playable = gc()->playableCards();
        EXPECT_EQ(std::set<int>(playable.begin(), playable.end()), legal);

        if (c.refused != 0) {
            gc()->onClickPlayerCards(c.refused);
            EXPECT_EQ(gc()->whoseTurn, 2);
            EXPECT_EQ(d().text("TurnStatusText"), "Illegal Move");
            EXPECT_TRUE(gc()->illegalReasonText->visible());
            EXPECT_EQ(d().text("IllegalReasonText"), c.reason);
        }

        // A legal card ends the turn: the marks and the reason go.
        gc()->onClickPlayerCards(*legal.begin());
        EXPECT_EQ(gc()->whoseTurn, -1);
        EXPECT_FALSE(gc()->illegalReasonText->visible());
        for (int n = 1; n <= 15; ++n)
            if (Card* card = personCard(n); card && !card->gameObject().pendingDestroy()) {
                EXPECT_EQ(card->gameObject().getComponent<Image>()->color, Color::white()) << n;
            }
    }
}

TEST(TableTextsTest, CarriedInAndRoundCoinsSayWhatTheNumbersAre) {
    EXPECT_EQ(TableTexts::carriedIn(0), "");
    EXPECT_EQ(TableTexts::carriedIn(-4), "Carried in \u22124");
    EXPECT_EQ(TableTexts::carriedIn(3), "Carried in +3");
    // Against a 500 stake: a win doubles it, a draw gives it back, a loss keeps it.
    EXPECT_EQ(TableTexts::roundCoins(2, 2, 500, 10500), "You won 500 coins  \u00b7  balance 10,500");
    EXPECT_EQ(TableTexts::roundCoins(0, 2, 500, 10000), "Your 500 coins come back  \u00b7  balance 10,000");
    EXPECT_EQ(TableTexts::roundCoins(1, 2, 500, 9500), "You lost 500 coins  \u00b7  balance 9,500");
}

}  // namespace
}  // namespace vantor::matchtest
