#include "ai/TrumpEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numeric>
#include <string>

namespace vantor::ai {
namespace {

CardMask handOf(std::initializer_list<CardValue> cards) {
    CardMask m = 0;
    for (CardValue c : cards) m |= CardMask{1} << cardBit(c);
    return m;
}

// The counts are of the caller's five cards: each suit's trump count is
// marked once and they add up to the hand; the automatic choice is the
// mean of the four suits' counts.
TEST(TrumpEvaluation, FeaturesCountTheHandPerSuit) {
    const CardMask hand = handOf({{3, 14}, {3, 13}, {3, 9}, {1, 14}, {2, 8}});
    int trumps = 0;
    for (int s = 1; s <= 4; ++s) {
        const TrumpEvaluation::Features f = TrumpEvaluation::features(hand, s);
        EXPECT_EQ(f[0], 1.0);
        int marks = 0;
        for (std::size_t n = 1; n <= 5; ++n)
            if (f[n] != 0) {
                ++marks;
                trumps += static_cast<int>(n);
            }
        EXPECT_LE(marks, 1) << "suit " << s;
    }
    EXPECT_EQ(trumps, 5);
    struct Case {
        int suit;
        std::size_t feature;
        double value;
        const char* what;
    };
    const Case cases[] = {
        {3, 3, 1.0, "three trumps"},
        {3, 2, 0.0, "not two"},
        {3, 6, 1.0, "trump ace"},
        {3, 7, 1.0, "trump king"},
        {3, 8, 0.0, "no trump queen"},
        {3, 10, 1.0, "the ace of suit 1 beside"},
        {3, 12, 1.0, "suit 4 missing"},
        {3, 13, 1.0, "an eight-card suit"},
        {3, 14, (8 + 7 + 3) / 8.0, "the trumps' ranks"},
        {1, 1, 1.0, "one trump"},
        {1, 10, 1.0, "the ace of suit 3 beside"},
        {1, 13, 0.0, "a seven-card suit"},
        {4, 0, 1.0, "no trump: the bias alone"},
        {4, 12, 0.0, "every side suit held"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TrumpEvaluation::features(hand, c.suit)[c.feature], c.value) << c.what;
    const TrumpEvaluation::Features automatic = TrumpEvaluation::features(hand, 0);
    EXPECT_DOUBLE_EQ(automatic[0], 1.0);
    EXPECT_DOUBLE_EQ(automatic[3], 1.0 / 4);   // one suit of four holds three
    EXPECT_DOUBLE_EQ(automatic[6], 2.0 / 4);   // two suits' aces held
}

// The stored table is a fitted one: every weight a number, not all zero,
// and more trumps in hand worth more; its scores stay within an outcome's range.
TEST(TrumpEvaluation, TheStoredWeightsAreAFit) {
    const TrumpEvaluation::Weights& w = TrumpEvaluation::weights();
    ASSERT_EQ(w.size(), 2u);
    for (const TrumpEvaluation::Features& row : w) {
        ASSERT_EQ(row.size(), TrumpEvaluation::kFeatures);
        for (double x : row) EXPECT_TRUE(std::isfinite(x));
        EXPECT_NE(std::accumulate(row.begin(), row.end(), 0.0, [](double a, double x) { return a + std::fabs(x); }),
                  0.0);
    }
    EXPECT_GT(w[0][1], 0.0);
    for (const CardMask hand : {handOf({{1, 8}, {1, 9}, {2, 8}, {3, 7}, {4, 7}}),
                                handOf({{4, 14}, {4, 13}, {4, 12}, {4, 11}, {4, 10}})})
        for (double v : TrumpEvaluation::scores(hand)) {
            EXPECT_GT(v, -0.5);
            EXPECT_LT(v, 1.5);
        }
}

// Hands whose best trump no player would doubt.
TEST(TrumpEvaluation, ManyHighTrumpsInOneSuitChooseThatSuit) {
    struct Case {
        std::initializer_list<CardValue> hand;
        int suit;
    };
    const Case cases[] = {
        {{{1, 14}, {1, 13}, {1, 12}, {1, 11}, {3, 7}}, 1},
        {{{2, 14}, {2, 13}, {2, 12}, {4, 8}, {3, 9}}, 2},
        {{{3, 14}, {3, 13}, {3, 12}, {3, 11}, {3, 10}}, 3},
        {{{4, 14}, {4, 13}, {4, 11}, {4, 9}, {1, 8}}, 4},
        {{{3, 13}, {3, 12}, {3, 11}, {3, 10}, {2, 9}}, 3},
    };
    for (const Case& c : cases) {
        const CardMask hand = handOf(c.hand);
        EXPECT_EQ(TrumpEvaluation::choose(hand), c.suit) << "hand " << hand;
    }
}

}  // namespace
}  // namespace vantor::ai
