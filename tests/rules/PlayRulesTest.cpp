/*
 * Checks the rules of a round that need no table: which held card may be played, who takes a
 * trick, how trick counts become scores and how the bets are paid out. Tables of cases pin
 * isLegalPlay, trickWinner, roundResult and payout one at a time. A random playout then chains
 * them: two Seats choose among the cards isLegalPlay allows, trickWinner names the next leader,
 * and the final counts go through roundResult and payout. Each random game has its own seed, shown
 * in the trace, so a failing one can be replayed alone.
 */
#include "rules/Deck.h"
#include "rules/PlayRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vantor::rules {
namespace {

// ---- legal play -------------------------------------------------------------

struct LegalCase {
    const char* name;
    // A card is written as suit, rank, face up. chosen is an index into this list, and a ledSuite
    // of 0 means that the player leads.
    std::vector<HeldCard> cards;
    std::size_t chosen;
    int ledSuite;
    bool legal;
};

// A card is legal if it exists, lies face up, and either leads, follows the suit led, or belongs
// to a player with no face-up card of that suit. Face-down cards do not oblige: with suit 2 led
// and (2, 9) face down, the face-up (4, 12) may be played.
TEST(PlayRulesTest, LegalPlay) {
    const std::vector<LegalCase> cases = {
        {"leading a hand card", {{1, 8, true}, {2, 9, false}}, 0, 0, true},
        {"leading a face-up closed card", {{1, 8, true}, {2, 9, true}}, 1, 0, true},
        {"leading a face-down closed card", {{1, 8, true}, {2, 9, false}}, 1, 0, false},
        {"following suit", {{1, 8, true}, {2, 9, true}}, 1, 2, true},
        {"face-down card of the suit led, even when unable to follow",
         {{1, 8, true}, {3, 9, false}}, 1, 2, false},
        {"face-down card of the suit led, though that suit would follow",
         {{1, 8, true}, {2, 9, false}}, 1, 2, false},
        {"suit led only under a face-down card: any face-up card",
         {{1, 8, true}, {4, 12, true}, {2, 9, false}}, 1, 2, true},
        {"off suit while holding the suit led in the open row",
         {{1, 8, true}, {2, 9, true}}, 0, 2, false},
        {"off suit while holding the suit led face up in the closed row",
         {{1, 8, true}, {3, 10, true}, {2, 13, true}}, 1, 2, false},
        {"trumping is no excuse for not following", {{3, 14, true}, {2, 8, true}}, 0, 2, false},
        {"cannot follow: any face-up card", {{1, 8, true}, {3, 10, true}}, 1, 2, true},
        {"index past the cards", {{1, 8, true}}, 1, 0, false},
        {"no cards at all", {}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLegalPlay(c.cards, c.chosen, c.ledSuite), c.legal);
    }
}

// ---- trick winner -----------------------------------------------------------

struct TrickCase {
    const char* name;
    CardValue lead;
    CardValue follow;
    // A trump of 0 means that none has been chosen, so no card can trump.
    int trump;
    TrickSide winner;
};

// The follower takes the trick with a higher rank in the same suit or with a trump on another
// suit. With trump 3, (3, 7) beats (1, 14), but (2, 14) loses to a lead of (1, 8).
TEST(PlayRulesTest, TrickWinner) {
    const std::vector<TrickCase> cases = {
        {"same suit, leader higher", {1, 13}, {1, 9}, 3, TrickSide::Leader},
        {"same suit, follower higher", {1, 9}, {1, 13}, 3, TrickSide::Follower},
        {"different suits, neither trump: leader despite a higher follower",
         {1, 8}, {2, 14}, 3, TrickSide::Leader},
        {"follower trumps a higher card of another suit", {1, 14}, {3, 7}, 3, TrickSide::Follower},
        {"leader's trump beats a higher card of another suit", {3, 7}, {1, 14}, 3, TrickSide::Leader},
        {"two trumps, follower higher", {3, 9}, {3, 12}, 3, TrickSide::Follower},
        {"two trumps, leader higher", {3, 12}, {3, 9}, 3, TrickSide::Leader},
        {"no trump chosen: different suits go to the leader", {4, 7}, {1, 14}, 0, TrickSide::Leader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both overloads must agree, the one taking suits and ranks and the one taking whole
        // cards.
        EXPECT_EQ(trickWinner(c.lead.suite, c.lead.rank, c.follow.suite, c.follow.rank, c.trump), c.winner);
        EXPECT_EQ(trickWinner(c.lead, c.follow, c.trump), c.winner);
    }
}

// ---- round result and payout ---------------------------------------------------

struct ResultCase {
    const char* name;
    // Both counts already include the running score carried in, which is why some cases write them
    // as sums.
    int p1Tricks;
    int p2Tricks;
    int caller;
    RoundResult expected;
};

// The caller needs 8 of the 15 tricks for a draw and the other player 7. Caller two with 7 tricks
// against 8 is one short, so player one scores 1, player two -1, and the winner is 1. A carry of 3
// turns player one's 5 tricks into 8, one more than the 7 needed against caller two.
TEST(PlayRulesTest, RoundResult) {
    const std::vector<ResultCase> cases = {
        {"caller one makes exactly 8, no carry-in: draw", 8, 7, 1, {0, 0, 0}},
        {"caller two makes exactly 8, no carry-in: draw", 7, 8, 2, {0, 0, 0}},
        {"caller one one over", 9, 6, 1, {1, -1, 1}},
        {"caller one one short", 7, 8, 1, {-1, 1, 2}},
        {"caller two one short", 8, 7, 2, {1, -1, 1}},
        {"carry-in of -2 made up by 10 tricks: draw", -2 + 10, 2 + 5, 1, {0, 0, 0}},
        {"carry-in of 3 keeps a losing round a win", 3 + 5, -3 + 10, 2, {1, -1, 1}},
        {"undecided caller counts as player two", 7, 8, -1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundResult r = roundResult(c.p1Tricks, c.p2Tricks, c.caller);
        EXPECT_EQ(r.playerOneScore, c.expected.playerOneScore);
        EXPECT_EQ(r.playerTwoScore, c.expected.playerTwoScore);
        EXPECT_EQ(r.winner, c.expected.winner);
    }
}

// The coins include the player's own stake: a bet of 500 brings the winner 1000, the loser 0, and
// each player 500 when winner is 0, a draw.
TEST(PlayRulesTest, Payout) {
    struct Case {
        int winner, localPlayer, bet, coins;
    };
    const std::vector<Case> cases = {
        {1, 1, 500, 1000}, {2, 2, 500, 1000}, {2, 1, 500, 0},
        {1, 2, 500, 0},    {0, 1, 500, 500},  {0, 2, 2000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("winner " + std::to_string(c.winner) + " local " + std::to_string(c.localPlayer));
        EXPECT_EQ(payout(c.winner, c.localPlayer, c.bet), c.coins);
    }
}

// ---- random playout -----------------------------------------------------------

// One player's 15 slots in card-number order: hand 0-4, closed 5-9, open
// 10-14; the closed card under open slot i is slot i - 5.
struct Seat {
    struct Slot {
        CardValue card;
        // A played card is only flagged, never removed, because the link from an open slot to its
        // closed card depends on fixed positions.
        bool present = true;
        bool faceUp = false;
    };
    std::array<Slot, 15> slots;

    bool empty() const {
        for (const auto& s : slots)
            if (s.present) return false;
        return true;
    }

    // Plays a random legal card and returns it.
    CardValue playRandom(int ledSuite, std::mt19937& rng) {
        std::vector<HeldCard> held;
        // held leaves out the played slots, so its indexes drift away from the slot numbers;
        // slotOf leads back. With slots 0 and 1 gone, held[0] is slot 2.
        std::vector<std::size_t> slotOf;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].present) continue;
            held.push_back({slots[i].card.suite, slots[i].card.rank, slots[i].faceUp});
            slotOf.push_back(i);
        }
        std::vector<std::size_t> legal;
        for (std::size_t i = 0; i < held.size(); ++i)
            if (isLegalPlay(held, i, ledSuite)) legal.push_back(i);
        // Someone with cards left always has a face-up one to play.
        EXPECT_FALSE(legal.empty());
        // The expectation above reports but does not stop, and size() - 1 on an empty list would
        // wrap round to a huge upper bound.
        if (legal.empty()) return {};
        const std::size_t pick = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
        const std::size_t slot = slotOf[pick];
        slots[slot].present = false;
        // Taking the open card from slot 12 uncovers slot 7, which isLegalPlay may then allow.
        if (slot >= 10 && slots[slot - 5].present) slots[slot - 5].faceUp = true;
        return slots[slot].card;
    }
};

TEST(PlayRulesTest, RandomPlayoutsEndAfterFifteenTricksWithZeroSumScores) {
    constexpr std::uint32_t kGames = 1000;
    constexpr int kBet = 500;
    for (std::uint32_t seed = 1; seed <= kGames; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Draws from 0 to bound - 1, the range the shuffle asks of its callback, so it serves both
        // the shuffle and the choices below.
        auto below = [&rng](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng); };

        auto deck = freshDeckOrder();
        singleCycleShuffle(std::span<CardValue>(deck), below);
        std::array<Seat, 2> seats;
        for (std::size_t p = 0; p < 2; ++p)
            for (std::size_t i = 0; i < 15; ++i) {
                // A simplified deal: the first seat gets cards 0 to 14 and the second 15 to 29.
                seats[p].slots[i].card = deck[p * 15 + i];
                seats[p].slots[i].faceUp = i < 5 || i >= 10;  // open cards are up once trump is known
            }

        const int caller = 1 + below(2);
        const int trump = 1 + below(4);
        const int carry = below(11) - 5;  // computer's running score from earlier rounds
        // The carry enters with opposite signs, so the two counts still add up to 15 at the end
        // and the scores can cancel out.
        std::array<int, 2> tricks = {carry, -carry};
        int leader = caller;
        int played = 0;
        // With ||, a seat that runs out early still enters the loop and trips the assertions; &&
        // would end the game without a word.
        while (!seats[0].empty() || !seats[1].empty()) {
            ASSERT_FALSE(seats[0].empty());
            ASSERT_FALSE(seats[1].empty());
            ASSERT_LT(played, 15);
            // 3 - leader swaps players 1 and 2; the seats are indexed from 0, hence the - 1 below.
            const int follower = 3 - leader;
            const CardValue lead = seats[leader - 1].playRandom(0, rng);
            const CardValue follow = seats[follower - 1].playRandom(lead.suite, rng);
            ASSERT_TRUE(isDeckCard(lead));
            ASSERT_TRUE(isDeckCard(follow));
            const TrickSide side = trickWinner(lead, follow, trump);
            const CardValue winning = side == TrickSide::Leader ? lead : follow;
            EXPECT_TRUE(winning.suite == lead.suite || winning.suite == trump);
            // Must come before the count, because the trick is credited to whoever leads next.
            leader = side == TrickSide::Leader ? leader : follower;
            ++tricks[leader - 1];
            ++played;
        }
        EXPECT_EQ(played, 15);

        const RoundResult r = roundResult(tricks[0], tricks[1], caller);
        EXPECT_EQ(r.playerOneScore + r.playerTwoScore, 0);
        // Comparing two booleans checks both directions: a draw has score 0, and score 0 is a
        // draw.
        EXPECT_EQ(r.winner == 0, r.playerOneScore == 0);
        EXPECT_EQ(payout(r.winner, 1, kBet) + payout(r.winner, 2, kBet), 2 * kBet);  // the pot is shared out
    }
}

}  // namespace
}  // namespace vantor::rules
