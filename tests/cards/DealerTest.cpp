/*
 * Checks that a Dealer fills the CardValuesGroup beside it with a shuffled deck of 30 cards on
 * entering the scene, then deals from the front until the list is empty. The shuffle draws from
 * the process-wide Random, which the tests steer with a seed or a scripted source; either must be
 * set before the deck is built. The last test exercises the group by itself.
 */
#include "cards/CardValuesGroup.h"
#include "cards/Dealer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vantor {
namespace {

// Answers its lower bound and remembers every range it was asked for.
class LowestRecordingSource final : public RandomSource {
public:
    std::vector<std::pair<int, int>> asked;
    // The upper bound is exclusive, so a recorded (0, 29) stands for draws from 0 to 28.
    int range(int minInclusive, int maxExclusive) override {
        asked.emplace_back(minInclusive, maxExclusive);
        return minInclusive;
    }
    float value() override { return 0.0f; }
};

class DealerTest : public ::testing::Test {
protected:
    void TearDown() override { Random::setSource(nullptr); }  // the source is process-wide

    // A dealer object as the match scenes build it; it deals once it is in the scene.
    Dealer* addDealer() {
        // The group goes on before the object enters the scene, because that is when the dealer
        // looks for it and builds the deck.
        auto object = GameObject::create("Dealer");
        object->addComponent<CardValuesGroup>();
        Dealer* dealer = object->addComponent<Dealer>();
        engine->addRoot(std::move(object));
        return dealer;
    }

    // Asks hasCardValues before each deal, since dealing from an empty deck throws.
    static std::vector<CardValue> dealAll(Dealer& dealer) {
        std::vector<CardValue> out;
        while (dealer.hasCardValues()) out.push_back(dealer.DealACard());
        return out;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineOptions{nullptr, 7u});
};

TEST_F(DealerTest, DealsEachCardOfTheDeckOnceThenRefusesAndStaysEmpty) {
    Dealer* dealer = addDealer();
    EXPECT_TRUE(dealer->hasCardValues());
    EXPECT_EQ(dealer->getCardValuesCount(), 30);

    const std::vector<CardValue> dealt = dealAll(*dealer);
    ASSERT_EQ(dealt.size(), 30u);
    const auto fresh = rules::freshDeckOrder();
    // Compares the contents without regard to order, so a lost card or a duplicate fails while a
    // shuffle passes.
    EXPECT_TRUE(std::is_permutation(dealt.begin(), dealt.end(), fresh.begin(), fresh.end()));
    EXPECT_FALSE(dealer->hasCardValues());
    EXPECT_EQ(dealer->getCardValuesCount(), 0);

    // The failed deal must leave the count at 0 rather than push it below.
    EXPECT_THROW(dealer->DealACard(), std::out_of_range);
    EXPECT_EQ(dealer->getCardValuesCount(), 0);
    EXPECT_FALSE(dealer->hasCardValues());
}

TEST_F(DealerTest, DealsFromTheTopInListOrder) {
    Dealer* dealer = addDealer();
    // Taken as a copy, because dealing removes the cards from the list.
    const std::vector<CardValue> before(dealer->deck->cardValues);
    EXPECT_EQ(dealAll(*dealer), before);
}

TEST_F(DealerTest, NoCardStaysAtItsFreshPositionWhateverTheSeed) {
    Dealer* dealer = addDealer();
    const auto fresh = rules::freshDeckOrder();
    for (unsigned seed = 1; seed <= 50; ++seed) {
        // Seeding has to come before createDeck, which makes the draws.
        Random::seed(seed);
        dealer->createDeck();
        const std::vector<CardValue> dealt = dealAll(*dealer);
        ASSERT_EQ(dealt.size(), 30u) << "seed " << seed;
        for (std::size_t i = 0; i < dealt.size(); ++i)
            ASSERT_NE(dealt[i], fresh[i]) << "seed " << seed << ", position " << i;
    }
}

// The shuffle goes from index 29 down to 1 and swaps each card with one at a strictly lower index.
// As the draw excludes the index itself, no card can end at its fresh position.
TEST_F(DealerTest, DrawsBelowEachIndexSoTheLowestDrawsStartWithOneNine) {
    auto source = std::make_shared<LowestRecordingSource>();
    Random::setSource(source);
    Dealer* dealer = addDealer();

    std::vector<std::pair<int, int>> expected;
    // Gives 29 draws, from (0, 29) to (0, 1); the last one has 0 as its only possible answer.
    for (int index = 29; index > 0; --index) expected.emplace_back(0, index);
    EXPECT_EQ(source->asked, expected);

    const std::vector<CardValue> dealt = dealAll(*dealer);
    ASSERT_EQ(dealt.size(), 30u);
    // With each draw 0, the first card is swapped to the end, and each later swap puts the card
    // that was at the front into its final place. The deck ends up moved along by one: fresh cards
    // 1 to 29, then fresh card 0. So 1-9 leads and 1-8 comes last.
    EXPECT_EQ(dealt.front(), CardValue(1, 9));
    EXPECT_EQ(dealt.back(), CardValue(1, 8));
}

TEST_F(DealerTest, RebuildingDiscardsWhatWasLeft) {
    Dealer* dealer = addDealer();
    for (int i = 0; i < 5; ++i) dealer->DealACard();
    // 25 cards are left at this point; adding to them instead of replacing them would give 55.
    dealer->createDeck();
    EXPECT_EQ(dealer->getCardValuesCount(), 30);

    // Makes 31 cards with 1-8 in the list twice, so the check below fails if Reset keeps any of
    // them.
    dealer->deck->addCardValue(CardValue(1, 8));  // a stray card from elsewhere
    dealer->Reset();
    const std::vector<CardValue> dealt = dealAll(*dealer);
    const auto fresh = rules::freshDeckOrder();
    EXPECT_TRUE(std::is_permutation(dealt.begin(), dealt.end(), fresh.begin(), fresh.end()));
}

TEST_F(DealerTest, WithoutACardGroupItLogsAndHasNothingToDeal) {
    auto sink = std::make_shared<MemoryLogSink>();
    // The sink is needed only around addRoot, where the dealer reports the absent group. Its
    // stored messages can still be read after it is removed.
    Log::addSink(sink);
    auto object = GameObject::create("Lonely dealer");
    Dealer* dealer = object->addComponent<Dealer>();
    engine->addRoot(std::move(object));
    Log::removeSink(sink);

    EXPECT_TRUE(sink->contains(LogLevel::Error, "has no CardValuesGroup"));
    EXPECT_FALSE(dealer->hasCardValues());
    EXPECT_EQ(dealer->getCardValuesCount(), 0);
    EXPECT_THROW(dealer->DealACard(), std::out_of_range);
}

TEST(CardValuesGroupTest, RemovesOnlyTheFirstEqualCardAndIgnoresMissingOnes) {
    CardValuesGroup group;
    group.addCardValue(CardValue(1, 8));
    group.addCardValue(CardValue(3, 7));
    group.addCardValue(CardValue(1, 8));

    // Turns 1-8, 3-7, 1-8 into 3-7, 1-8. Removing the last match would leave 1-8 in front, and
    // removing all matches would leave only 3-7.
    group.removeCardValue(CardValue(1, 8));  // made separately, equal by value
    group.removeCardValue(CardValue(8, 1));  // not there
    group.removeCardValue(CardValue(3, 8));  // same suit, other rank

    const std::vector<CardValue> expected = {CardValue(3, 7), CardValue(1, 8)};
    const auto walk = group.getCardValues();
    EXPECT_EQ(std::vector<CardValue>(walk.begin(), walk.end()), expected);
    EXPECT_EQ(group.getCardValuesCount(), 2);
    EXPECT_TRUE(group.hasCardValues());
}

}  // namespace
}  // namespace vantor
