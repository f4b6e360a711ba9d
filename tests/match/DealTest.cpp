// The start of a round: the bet, the carried-in score and the deal.

#include "match/ScoreCardManager.h"
#include "tests/match/MatchFixture.h"

#include "engine/Image.h"
#include "engine/Text.h"
#include "rules/Deck.h"

namespace vantor::matchtest {
namespace {

class DealTest : public MatchFixture {};

// The deal takes the deck from the top, row by row, the trump caller's rows
// first; the computer learns its hand and open cards as playable, the
// person's open cards as seen, and everything face down as unseen, its own
// closed cards included.
TEST_F(DealTest, DealsTheCallersRowsFirstAndTellsTheComputerOnlyWhatItMaySee) {
    struct RowCheck {
        const char* name;
        GameController::Row GameController::*row;
        int owner;           // what the computer is told
        int firstCardNumber;  // its card number for its own playable rows, else 0
    };
    const RowCheck rows[] = {
        {"computer hand", &GameController::playerOneHand, ComputerBot::kOwn, 1},
        {"computer closed", &GameController::playerOneClosed, ComputerBot::kUnseen, 0},
        {"computer open", &GameController::playerOneOpen, ComputerBot::kOwn, 11},
        {"person hand", &GameController::playerTwoHand, ComputerBot::kUnseen, 0},
        {"person closed", &GameController::playerTwoClosed, ComputerBot::kUnseen, 0},
        {"person open", &GameController::playerTwoOpen, ComputerBot::kPersonSeen, 0},
    };
    struct Case {
        int caller;
        // Index of the first deck card of each row above, in the same order.
        int firstIndex[6];
    };
    const Case cases[] = {
        {1, {0, 10, 20, 5, 15, 25}},
        {2, {5, 15, 25, 0, 10, 20}},
    };
    const auto fresh = rules::freshDeckOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE("trump caller " + std::to_string(c.caller));
        restart();
        openGame(c.caller, 10000, std::vector<CardValue>(fresh.begin(), fresh.end()));
        // The whole deal takes its values at once; its flights end before the trump choice.
        ASSERT_TRUE(d().runUntil([&] { return gc()->table() && gc()->table()->phase() != rules::TablePhase::Dealing; }, 10));

        int ownCards = 0;
        for (int r = 0; r < 6; ++r) {
            SCOPED_TRACE(rows[r].name);
            for (int i = 0; i < 5; ++i) {
                Card* card = cardOf((gc()->*rows[r].row)[static_cast<std::size_t>(i)].get());
                const CardValue expected = fresh[static_cast<std::size_t>(c.firstIndex[r] + i)];
                EXPECT_EQ(card->cardValue, expected) << "slot " << i;
                EXPECT_EQ(owner(expected), rows[r].owner) << "slot " << i;
                EXPECT_EQ(myCardNumber(expected), rows[r].firstCardNumber ? rows[r].firstCardNumber + i : 0);
                ownCards += myCardNumber(expected) != 0;
            }
        }
        EXPECT_EQ(ownCards, 10);
        // The person's hand shows its faces; the open cards stay hidden until
        // the trump is known.
        Card* personHand = personCard(1);
        EXPECT_TRUE(personHand->isFaceUp);
        EXPECT_TRUE(personHand->gameObject().getComponent<Image>()->visible());
        EXPECT_FALSE(personCard(11)->isFaceUp);
    }
}

TEST_F(DealTest, StartShowsTheCarriedInScoreTheTargetsAndTheStake) {
    struct Case {
        const char* name;
        int caller;
        std::vector<int> scoreCard;  // the computer's running score after each earlier round
        int coins;
        int bet;
        const char* computerLine;
        const char* personLine;
        const char* myCoin;
        const char* betCoin;
        int coinsAfter;
        const char* whatItTakes;
    };
    // The counts are this game's tricks: a carried score is said on its own.
    const Case cases[] = {
        {"first round, computer calls", 1, {}, 10000, 500, "Tricks Won 0/8", "Tricks Won 0/7", "Coins: 9,500",
         "Coins: 1,000", 9500, "You start level: take 8 tricks to win the bet, 7 to get it back"},
        {"carried in from the last round", 2, {-1, 2}, 10000, 500, "Tricks Won 0/7", "Tricks Won 0/8",
         "Coins: 9,500", "Coins: 1,000", 9500, "You start 2 behind: take 11 tricks to win the bet, 10 to get it back"},
        {"balance exactly the bet", 2, {}, 2000, 2000, "Tricks Won 0/7", "Tricks Won 0/8", "Coins: 0",
         "Coins: 4,000", 0, "You start level: take 9 tricks to win the bet, 8 to get it back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (int s : c.scoreCard) ScoreCardManager::AddScore(s);
        GameController::setBetCoins(c.bet);
        openGame(c.caller, c.coins);
        EXPECT_EQ(d().text("PlayerOneScoreText"), c.computerLine);
        EXPECT_EQ(d().text("PlayerTwoScoreText"), c.personLine);
        EXPECT_EQ(d().text("MyCoinText"), c.myCoin);
        EXPECT_EQ(d().text("BetCoinText"), c.betCoin);
        EXPECT_EQ(UserProfileManager::Coins(), c.coinsAfter);
        EXPECT_EQ(d().text("SessionText"), c.whatItTakes);
        EXPECT_TRUE(d().find("SessionText")->getComponent<Text>()->visible());
    }
}

TEST_F(DealTest, TooFewCoinsGoesBackToTheMenuWithoutDealing) {
    openGame(2, 499);
    EXPECT_TRUE(log_->contains("Sorry You Dont have Enough Coins to play"));
    EXPECT_EQ(UserProfileManager::Coins(), 499);
    // There is no "Menu" in this catalogue: the load is asked for and refused.
    EXPECT_TRUE(log_->contains("Scene 'Menu'"));
    d().runSeconds(3);
    EXPECT_EQ(personCard(1)->cardValue, CardValue{});
    EXPECT_EQ(soundCount(6), 0);
}

}  // namespace
}  // namespace vantor::matchtest
