/*
 * Checks that the seeded Mersenne source gives repeatable, in-range and evenly spread numbers,
 * then that the static Random front end passes its draws to the installed source. Ranges leave out
 * their upper bound, and an empty or reversed range gives its lower one. The statistical checks
 * use fixed seeds, so their outcome does not vary between runs. The installed source is shared by
 * the whole process, which is why a fixture saves and restores it.
 */
#include "engine/MersenneRandomSource.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace vantor {
namespace {

// Always answers the bottom of what it is asked for.
class LowestRandomSource final : public RandomSource {
public:
    // Ignores the upper bound; the constant answers let a test tell this source from a random one.
    int range(int minInclusive, int) override { return minInclusive; }
    float value() override { return 0.0f; }
};

// Alternates integer and float draws, so both kinds must advance the generator alike for two
// sequences to match. Integers up to 1000 fit a float exactly, so the cast hides no difference.
std::vector<float> drawMixed(RandomSource& source, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<float>(source.range(-1000, 1000)));
        out.push_back(source.value());
    }
    return out;
}

TEST(MersenneRandomSourceTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    MersenneRandomSource a(2024), b(2024), c(2025);
    const std::vector<float> first = drawMixed(a, 200);
    EXPECT_EQ(first, drawMixed(b, 200));
    EXPECT_NE(first, drawMixed(c, 200));
}

TEST(MersenneRandomSourceTest, SeedGivesTheSameNumbersOnEveryPlatform) {
    // The 10000th output of a default-seeded mt19937 is fixed by the C++ standard.
    // Over the whole int range each draw is min + raw output (only 2^32-1 is ever
    // redrawn), so a library-specific distribution would show up here.
    MersenneRandomSource source(std::mt19937::default_seed);
    int last = 0;
    for (int i = 0; i < 10000; ++i) last = source.range(INT_MIN, INT_MAX);
    // Widened to 64 bits because the distance from INT_MIN can exceed an int. The expected last
    // draw is 4123659995 - 2147483648 = 1976176347.
    EXPECT_EQ(static_cast<std::int64_t>(last) - INT_MIN, 4123659995LL);
}

TEST(MersenneRandomSourceTest, RangeStaysInBoundsAndReachesEveryValue) {
    struct Case {
        int min;
        int max;
    };
    // The upper bound is exclusive, so {7, 8} can only give 7. The pairs next to INT_MIN and
    // INT_MAX catch arithmetic that overflows near the limits.
    const Case cases[] = {
        {0, 30}, {-3, 3}, {7, 8}, {INT_MIN, INT_MIN + 5}, {INT_MAX - 5, INT_MAX}, {-1, 1},
    };
    MersenneRandomSource source(99);
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most 30 values to find, 3000 draws leave practically no chance of missing one.
        for (int i = 0; i < 3000; ++i) {
            const int drawn = source.range(c.min, c.max);
            ASSERT_GE(drawn, c.min) << c.min << ".." << c.max;
            ASSERT_LT(drawn, c.max) << c.min << ".." << c.max;
            seen.insert(drawn);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<std::int64_t>(c.max) - c.min))
            << c.min << ".." << c.max;
    }
}

TEST(MersenneRandomSourceTest, EmptyRangeGivesItsLowerBound) {
    struct Case {
        int min;
        int max;
    };
    // For {INT_MAX, INT_MIN} the plain difference of the bounds would overflow an int, so the
    // source has to cope with that before it can answer.
    const Case cases[] = {{5, 5}, {5, 4}, {0, -1}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
    MersenneRandomSource source(1);
    for (const Case& c : cases) EXPECT_EQ(source.range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(MersenneRandomSourceTest, SmallRangeIsUniform) {
    // Chi-squared over a deck-sized range; 58.3 is the 0.1% tail for 29 degrees
    // of freedom. The seed is fixed, so this never flakes.
    constexpr int kBuckets = 30;
    constexpr int kDraws = 30000;
    MersenneRandomSource source(12345);
    std::array<int, kBuckets> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(source.range(0, kBuckets))];
    // Each bucket should get about 1000 draws; one with 1050 would add 50 * 50 / 1000 = 2.5 to the
    // sum.
    const double expected = static_cast<double>(kDraws) / kBuckets;
    double chiSquared = 0.0;
    for (int count : counts) chiSquared += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquared, 58.3);
}

TEST(MersenneRandomSourceTest, WideRangeHasNoModuloBias) {
    // Three quarters of 2^32 wide: plain "raw % width" would put half the draws
    // in the lowest third.
    const int min = INT_MIN;
    // Computed in 64 bits because 3 * 2^30 does not fit an int; the result, 2^30, does. The first
    // third then ends at -2^30.
    const int max = static_cast<int>(std::int64_t{INT_MIN} + 3 * (std::int64_t{1} << 30));
    const int firstThirdEnd = INT_MIN + (1 << 30);
    MersenneRandomSource source(7);
    constexpr int kDraws = 6000;
    int inFirstThird = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int drawn = source.range(min, max);
        ASSERT_LT(drawn, max);
        if (drawn < firstThirdEnd) ++inFirstThird;
    }
    const double share = static_cast<double>(inFirstThird) / kDraws;
    // A fair share is one third. With 6000 draws its standard deviation is about 0.006, so the
    // band leaves ample room for chance and still excludes the biased share of one half.
    EXPECT_GT(share, 0.30);
    EXPECT_LT(share, 0.37);
}

TEST(MersenneRandomSourceTest, ValueCoversTheUnitInterval) {
    MersenneRandomSource source(3);
    constexpr int kDraws = 20000;
    double sum = 0.0;
    int low = 0;
    int high = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = source.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        if (v < 0.01f) ++low;
        if (v > 0.99f) ++high;
    }
    // The mean of 20000 uniform draws has a standard deviation of about 0.002, so the tolerance is
    // roughly five of them.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    // About 200 expected at each end.
    EXPECT_GT(low, 120);
    EXPECT_GT(high, 120);
}

class RandomTest : public testing::Test {
protected:
    // The shared pointer keeps the earlier source alive while a test has another one installed.
    // TearDown puts it back even after a failed assertion.
    void SetUp() override { saved_ = Random::source(); }
    void TearDown() override { Random::setSource(saved_); }

private:
    std::shared_ptr<RandomSource> saved_;
};

TEST_F(RandomTest, SeedReplaysTheSameDraws) {
    // The reference makes the same calls in the same order, so each Range and value call must use
    // up equally much of the stream in both.
    MersenneRandomSource reference(31337);
    Random::seed(31337);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Range(0, 30), reference.range(0, 30)) << "draw " << i;
        ASSERT_EQ(Random::value(), reference.value()) << "draw " << i;
    }
    // Seeding again in the middle of a sequence must start it over, not continue from the current
    // state.
    Random::seed(31337);
    MersenneRandomSource again(31337);
    EXPECT_EQ(Random::Range(-50, 50), again.range(-50, 50));
}

TEST_F(RandomTest, InstalledSourceAnswersEveryCall) {
    auto lowest = std::make_shared<LowestRandomSource>();
    Random::setSource(lowest);
    EXPECT_EQ(Random::source(), lowest);
    EXPECT_EQ(Random::Range(3, 9), 3);
    EXPECT_EQ(Random::Range(-4, 0), -4);
    EXPECT_EQ(Random::value(), 0.0f);
}

TEST_F(RandomTest, NullSourceRestoresAWorkingDefault) {
    auto lowest = std::make_shared<LowestRandomSource>();
    Random::setSource(lowest);
    Random::setSource(nullptr);
    ASSERT_NE(Random::source(), nullptr);
    // Rules out that the null was ignored and the old source kept.
    EXPECT_NE(Random::source(), lowest);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int drawn = Random::Range(10, 14);
        ASSERT_GE(drawn, 10);
        ASSERT_LT(drawn, 14);
        seen.insert(drawn);
    }
    // All of 10 to 13 must turn up, which a source with constant answers could not manage.
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace vantor
