/*
 * Pins down the thirty-card deck: which suit and rank pairs belong to it, its fresh order, the
 * face index of each card and the shuffle. The fresh order is the reference for the rest:
 * cardFaceIndex must return a card's position in it, and the shuffle tests start from it and
 * compare with it. The shuffle gets its numbers from a callback, so the tests can hand it a seeded
 * engine, fixed draws or draws out of range.
 */
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vantor::rules {
namespace {

TEST(FreshDeckOrderTest, HoldsTheThirtyCardsSuitBySuitRankByRank) {
    const auto deck = freshDeckOrder();
    std::map<int, std::vector<int>> ranksBySuite;
    for (CardValue c : deck) ranksBySuite[c.suite].push_back(c.rank);

    // Two suits of seven ranks and two of eight make 7 + 7 + 8 + 8 = 30 cards. The vectors keep
    // the order of the deck, so ranks out of order fail as well.
    const std::vector<int> from8 = {8, 9, 10, 11, 12, 13, 14};
    const std::vector<int> from7 = {7, 8, 9, 10, 11, 12, 13, 14};
    const std::map<int, std::vector<int>> expected = {{1, from8}, {2, from8}, {3, from7}, {4, from7}};
    EXPECT_EQ(ranksBySuite, expected);
    // Suit by suit: the map above would not notice suits interleaved.
    EXPECT_TRUE(std::is_sorted(deck.begin(), deck.end(), [](CardValue a, CardValue b) {
        return std::pair(a.suite, a.rank) < std::pair(b.suite, b.rank);
    }));
}

TEST(IsDeckCardTest, AcceptsExactlyTheDeck) {
    struct Case {
        int suite;
        int rank;
        bool inDeck;
    };
    const Case cases[] = {
        {1, 7, false}, {2, 7, false}, {3, 7, true},   {4, 7, true},   {1, 8, true},
        {4, 14, true}, {1, 15, false}, {3, 6, false}, {0, 0, false},  {5, 10, false},
        {-1, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDeckCard(c.suite, c.rank), c.inDeck) << "(" << c.suite << ", " << c.rank << ")";

    // The table tries the edges; this sweep also covers suits and ranks outside the deck, so a
    // single stray card accepted moves the total off 30.
    int total = 0;
    for (int s = -2; s <= 6; ++s)
        for (int r = 0; r <= 16; ++r) total += isDeckCard(s, r) ? 1 : 0;
    EXPECT_EQ(total, kDeckSize);
}

TEST(CardFaceIndexTest, FollowsTheFreshOrder) {
    struct Case {
        int suite;
        int rank;
        int index;
    };
    // The rows start at 0, 7, 14 and 22. Suit 3 works out as rank + 7, so 7 gives 14 and 14 gives
    // 21; the last row is rank + 15, which takes (4, 7) to 22 and (9, 10) to 25.
    const Case cases[] = {
        {1, 8, 0}, {1, 14, 6}, {2, 8, 7}, {2, 14, 13}, {3, 7, 14}, {3, 14, 21}, {4, 7, 22}, {4, 14, 29},
        // Anything that is not suit 1, 2 or 3 takes the last row's formula.
        {0, 0, 15}, {9, 10, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardFaceIndex(c.suite, c.rank), c.index) << "(" << c.suite << ", " << c.rank << ")";

    // Every deck card has its own face, and it is the one at its fresh position.
    const auto deck = freshDeckOrder();
    for (int i = 0; i < kDeckSize; ++i)
        EXPECT_EQ(cardFaceIndex(deck[i].suite, deck[i].rank), i) << deck[i];
}

// Follows position -> the position its card came from; one cycle visits all.
std::size_t cycleLength(const std::array<CardValue, kDeckSize>& shuffled) {
    const auto fresh = freshDeckOrder();
    std::size_t length = 0;
    std::size_t pos = 0;
    // An untouched deck gives 1, a swap of the first two cards 0 -> 1 -> 0 gives 2, and one cycle
    // through all cards gives 30. With a card doubled the walk might never return to 0, so it
    // gives up at 31, a length no real cycle has.
    do {
        pos = static_cast<std::size_t>(cardFaceIndex(shuffled[pos].suite, shuffled[pos].rank));
        ++length;
    } while (pos != 0 && length <= fresh.size());
    return length;
}

TEST(SingleCycleShuffleTest, NoCardStaysInPlaceForAnySeed) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 engine(seed);
        auto deck = freshDeckOrder();
        // The callback is given an exclusive upper bound and must answer from 0 to index - 1.
        singleCycleShuffle(deck, [&](int index) {
            return std::uniform_int_distribution<int>(0, index - 1)(engine);
        });
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const auto fresh = freshDeckOrder();
        EXPECT_TRUE(std::is_permutation(deck.begin(), deck.end(), fresh.begin(), fresh.end()));
        for (int i = 0; i < kDeckSize; ++i) ASSERT_NE(deck[i], fresh[i]) << "card stayed at " << i;
        // Stronger than the check above: two separate cycles of 15 would also leave no card in
        // place.
        EXPECT_EQ(cycleLength(deck), static_cast<std::size_t>(kDeckSize));
    }
}

TEST(SingleCycleShuffleTest, LowestDrawsMoveTheFirstCardToTheEnd) {
    auto deck = freshDeckOrder();
    // Keeps the bound of each draw. Thirty cards take 29 draws, because the bounds run from 29
    // down to 1.
    std::vector<int> bounds;
    singleCycleShuffle(deck, [&](int index) {
        bounds.push_back(index);
        return 0;
    });
    EXPECT_EQ(deck.front(), CardValue(1, 9));
    EXPECT_EQ(deck.back(), CardValue(1, 8));
    // Asked for [0, 29) first, down to [0, 1).
    ASSERT_EQ(bounds.size(), static_cast<std::size_t>(kDeckSize - 1));
    EXPECT_EQ(bounds.front(), kDeckSize - 1);
    EXPECT_EQ(bounds.back(), 1);
}

// Tries the nearest wrong value on each side of the range. The order after the throw is left open;
// only the set of cards has to survive.
TEST(SingleCycleShuffleTest, ADrawOutsideTheRangeThrowsAndKeepsTheCards) {
    struct Case {
        const char* name;
        int (*draw)(int);
    };
    const Case cases[] = {
        {"upper bound itself", [](int index) { return index; }},
        {"negative", [](int) { return -1; }},
    };
    for (const Case& c : cases) {
        auto deck = freshDeckOrder();
        EXPECT_THROW(singleCycleShuffle(deck, c.draw), std::out_of_range) << c.name;
        const auto fresh = freshDeckOrder();
        EXPECT_TRUE(std::is_permutation(deck.begin(), deck.end(), fresh.begin(), fresh.end())) << c.name;
    }
}

// With fewer than two cards there is nothing to exchange, so the callback must not be asked and a
// lone card stays.
TEST(SingleCycleShuffleTest, ShortListsNeedNoDraws) {
    std::vector<CardValue> none;
    std::vector<CardValue> one = {CardValue(2, 9)};
    int draws = 0;
    auto count = [&](int) { ++draws; return 0; };
    singleCycleShuffle(none, count);
    singleCycleShuffle(one, count);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(one.front(), CardValue(2, 9));
}

}  // namespace
}  // namespace vantor::rules
