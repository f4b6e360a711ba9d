#include "ai/DealSampler.h"
#include "ai/DoubleDummySolver.h"
#include "ai/InformationSet.h"
#include "ai/SearchPlayer.h"
#include "ai/Table.h"
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace vantor::ai {
namespace {

using Deck = std::array<CardValue, 30>;

Deck shuffled(std::mt19937_64& random) {
    const auto fresh = rules::freshDeckOrder();
    Deck deck;
    std::copy(fresh.begin(), fresh.end(), deck.begin());
    std::shuffle(deck.begin(), deck.end(), random);
    return deck;
}

int randomLegal(const Table& t, std::mt19937_64& random) {
    const std::vector<int> legal = t.legalCards(t.toMove());
    std::uniform_int_distribution<std::size_t> pick(0, legal.size() - 1);
    return legal[pick(random)];
}

// Plays random legal cards until `cards` cards have been played.
void playRandomly(Table& t, int cards, std::mt19937_64& random) {
    for (int i = 0; i < cards && !t.finished(); ++i) ASSERT_TRUE(t.play(t.toMove(), randomLegal(t, random)));
}

// Player one's tricks from here to the end with best play on both sides,
// by trying every legal card: the slow and obvious answer.
int bruteForce(const Table& t) {
    if (t.finished()) return 0;
    const int mover = t.toMove();
    const int before = t.tricksWon(1);
    int best = mover == 1 ? -1 : 99;
    for (int n : t.legalCards(mover)) {
        Table next = t;
        next.play(mover, n);
        const int v = next.tricksWon(1) - before + bruteForce(next);
        best = mover == 1 ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// The same, but hand cards before open ones before closed ones, so the
// hidden cards run out early.
void playHandsFirst(Table& t, int cards, std::mt19937_64& random) {
    for (int i = 0; i < cards && !t.finished(); ++i) {
        std::vector<int> legal = t.legalCards(t.toMove());
        std::shuffle(legal.begin(), legal.end(), random);
        auto rowOrder = [](int n) { return n <= 5 ? 0 : n >= 11 ? 1 : 2; };
        std::stable_sort(legal.begin(), legal.end(), [&](int a, int b) { return rowOrder(a) < rowOrder(b); });
        ASSERT_TRUE(t.play(t.toMove(), legal.front()));
    }
}

CardMask remainingOf(const Table& t) { return t.fullDeal().cards(); }

// ---- the perfect-information solver ------------------------------------------

TEST(DoubleDummySolver, AgreesWithTryingEveryCardNearTheEnd) {
    std::mt19937_64 random(7);
    DoubleDummySolver solver(12);
    for (int game = 0; game < 60; ++game) {
        Table t(shuffled(random), 1 + game % 2);
        t.setTrump(1 + game % 4);
        // 4 to 5 tricks left, sometimes with a card already led.
        playRandomly(t, 20 + game % 3, random);
        const int expected = bruteForce(t);
        solver.setDeal(t.fullDeal());
        const CardMask rem = remainingOf(t);
        EXPECT_EQ(solver.solve(rem, t.solverToMove(), t.solverLead()), expected) << "game " << game;
        for (int k = 0; k <= 6; ++k)
            EXPECT_EQ(solver.atLeast(rem, t.solverToMove(), t.solverLead(), k), expected >= k)
                << "game " << game << " k " << k;
        // Each candidate card: the value after playing it, by both methods.
        CardMask candidates = 0;
        std::vector<int> numbers;
        for (int n : t.legalCards(t.toMove())) {
            candidates |= CardMask{1} << cardBit(t.card(t.toMove(), n));
        }
        const std::vector<int> each = solver.solveEach(rem, t.solverToMove(), t.solverLead(), candidates);
        std::size_t i = 0;
        for (CardMask m = candidates; m; m &= m - 1, ++i) {
            const CardValue c = cardOfBit(lowestBit(m));
            Table next = t;
            const int before = t.tricksWon(1);
            ASSERT_TRUE(next.play(t.toMove(), t.cardNumberOf(t.toMove(), c)));
            const int v = next.tricksWon(1) - before + bruteForce(next);
            ASSERT_LT(i, each.size());
            EXPECT_EQ(each[i], v) << "game " << game << " card " << c;
            EXPECT_EQ(solver.atLeastAfter(rem, t.solverToMove(), t.solverLead(), lowestBit(m), v), true);
            EXPECT_EQ(solver.atLeastAfter(rem, t.solverToMove(), t.solverLead(), lowestBit(m), v + 1), false);
        }
    }
}

TEST(DoubleDummySolver, ClosedCardsOnlyBecomePlayableOnceUncovered) {
    // Player one: open (1,14) on closed (1,13); its hand holds nothing of
    // suit 1. The closed card is not playable until the open one is gone.
    Deal d;
    d.trump = 4;
    d.rows[0].open[0] = cardBit({1, 14});
    d.rows[0].closed[0] = cardBit({1, 13});
    d.rows[1].hand = (CardMask{1} << cardBit({1, 8})) | (CardMask{1} << cardBit({2, 8}));
    DoubleDummySolver solver(10);
    solver.setDeal(d);
    const CardMask rem = d.cards();
    EXPECT_EQ(solver.playable(0, rem), CardMask{1} << cardBit({1, 14}));
    EXPECT_EQ(solver.playable(0, rem & ~(CardMask{1} << cardBit({1, 14}))), CardMask{1} << cardBit({1, 13}));
    // Player one leads both of its suit-1 cards in turn and takes both tricks.
    EXPECT_EQ(solver.solve(rem, 0, -1), 2);
    // Led by player two, the 8 of suit 2: player one must follow suit 2 but
    // cannot, so it plays the 14 and loses the trick; then leads the 13.
    EXPECT_EQ(solver.solve(rem & ~(CardMask{1} << cardBit({2, 8})), 0, cardBit({2, 8})), 1);
}

// ---- what a seat may know ----------------------------------------------------

TEST(InformationSet, HidesWhatTheSeatCannotSeeAndIsConsistent) {
    std::mt19937_64 random(11);
    for (int game = 0; game < 40; ++game) {
        Table t(shuffled(random), 1 + game % 2);
        t.setTrump(1 + game % 4);
        playRandomly(t, game % 29, random);
        for (int seat = 1; seat <= 2; ++seat) {
            const InformationSet v = t.view(seat);
            EXPECT_EQ(v.inconsistency(), "") << "game " << game << " seat " << seat;
            for (int n = 1; n <= 15; ++n) {
                const bool present = t.card(3 - seat, n) != CardValue{};
                const SlotView other = v.otherSlot(n);
                // The other player's hand and face-down closed cards show no value.
                if (present && (n <= 5 || !t.faceUp(3 - seat, n))) {
                    EXPECT_TRUE(other.isHidden());
                    EXPECT_EQ(other.card(), CardValue{});
                }
                if (!present) {
                    EXPECT_TRUE(other.isEmpty());
                }
                const SlotView own = v.ownSlot(n);
                if (t.card(seat, n) != CardValue{} && n >= 6 && n <= 10 && !t.faceUp(seat, n)) {
                    EXPECT_TRUE(own.isHidden());
                }
            }
            if (t.toMove() == seat) {
                // The seat's legal cards are the table's.
                EXPECT_EQ(v.legalCards(), t.legalCards(seat));
            }
        }
    }
}

TEST(InformationSet, FindsViewsThatNoTableCanHave) {
    std::mt19937_64 random(3);
    Table t(shuffled(random), 1);
    t.setTrump(2);
    const InformationSet good = t.view(1);
    ASSERT_EQ(good.inconsistency(), "");

    InformationSet twice = good;
    twice.setOtherSlot(11, good.ownSlot(1));
    EXPECT_NE(twice.inconsistency(), "");

    InformationSet missing = good;
    missing.setOtherSlot(1, SlotView::empty());
    EXPECT_NE(missing.inconsistency(), "");

    InformationSet hiddenOwnHand = good;
    hiddenOwnHand.setOwnSlot(2, SlotView::hidden());
    EXPECT_NE(hiddenOwnHand.inconsistency(), "");
}

TEST(DealSampler, SamplesAgreeWithEverythingSeenAndReachEveryCard) {
    std::mt19937_64 random(5);
    for (int game = 0; game < 30; ++game) {
        Table t(shuffled(random), 1 + game % 2);
        t.setTrump(1 + game % 4);
        playRandomly(t, 2 * (game % 12) + game % 2, random);
        const int seat = 1 + game % 2;
        const InformationSet v = t.view(seat);
        const DealSampler sampler(v);
        ASSERT_TRUE(sampler.ok());
        const Deal real = t.fullDeal();
        const int other = 2 - seat;  // index of the other player
        const unsigned voids = v.voidSuits(3 - seat);
        CardMask reachedOtherHand = 0;
        for (int i = 0; i < 200; ++i) {
            const Deal s = sampler.sample(random);
            // The same cards on the table, every known one in its place.
            EXPECT_EQ(s.cards(), real.cards());
            for (int p = 0; p < 2; ++p) {
                EXPECT_EQ(countCards(s.rows[p].hand), countCards(real.rows[p].hand));
                for (std::size_t k = 0; k < 5; ++k) {
                    EXPECT_EQ(s.rows[p].open[k], real.rows[p].open[k]);
                    EXPECT_EQ(s.rows[p].closed[k] >= 0, real.rows[p].closed[k] >= 0);
                }
            }
            EXPECT_EQ(s.rows[seat - 1].hand, real.rows[seat - 1].hand);
            // No suit the other has shown it lacks in its hand.
            for (int suite = 1; suite <= 4; ++suite)
                if (voids & (1u << suite)) {
                    EXPECT_EQ(s.rows[other].hand & suitMask(suite), CardMask{0});
                }
            reachedOtherHand |= s.rows[other].hand;
        }
        // Every unseen card its voids allow turned up in the other's hand.
        CardMask allowed = v.unseenCards();
        for (int suite = 1; suite <= 4; ++suite)
            if (voids & (1u << suite)) allowed &= ~suitMask(suite);
        if (countCards(real.rows[other].hand) > 0) {
            EXPECT_EQ(reachedOtherHand, allowed) << "game " << game;
        }
    }
}

// ---- the search player -------------------------------------------------------

SearchOptions fixedSamples(int samples, std::uint64_t seed = 9) {
    SearchOptions o;
    o.samples = samples;
    o.seed = seed;
    return o;
}

TEST(SearchPlayer, AlwaysPlaysALegalCardAndFinishesGames) {
    std::mt19937_64 random(21);
    for (int game = 0; game < 3; ++game) {
        Table t(shuffled(random), 1 + game % 2);
        const TrumpChoice trump = SearchPlayer::chooseTrump(t.view(t.trumpCaller()), fixedSamples(1));
        ASSERT_GE(trump.suite, 1);
        ASSERT_LE(trump.suite, 4);
        t.setTrump(trump.suite);
        while (!t.finished()) {
            const int mover = t.toMove();
            const CardChoice c = SearchPlayer::chooseCard(t.view(mover), fixedSamples(3));
            const std::vector<int> legal = t.legalCards(mover);
            ASSERT_NE(std::find(legal.begin(), legal.end(), c.cardNumber), legal.end());
            ASSERT_TRUE(t.play(mover, c.cardNumber));
        }
        EXPECT_EQ(t.tricksWon(1) + t.tricksWon(2), 15);
    }
}

TEST(SearchPlayer, PlaysTheBestCardWhenNothingIsHidden) {
    // Once the other's hand is empty and every closed card is face up, the
    // seat sees the whole table: its card must score as well as the best one.
    std::mt19937_64 random(33);
    int checked = 0;
    for (int game = 0; game < 200 && checked < 25; ++game) {
        Table t(shuffled(random), 1 + game % 2);
        t.setTrump(1 + game % 4);
        playHandsFirst(t, 18 + game % 8, random);
        if (t.finished()) continue;
        const int mover = t.toMove();
        const InformationSet v = t.view(mover);
        if (countCards(v.unseenCards()) != 0) continue;
        ++checked;
        const CardChoice c = SearchPlayer::chooseCard(v, fixedSamples(1));
        auto outcome = [&](int n) {
            Table next = t;
            next.play(mover, n);
            const int oneTricks = next.tricksWon(1) + bruteForce(next);
            const int seatTricks = mover == 1 ? oneTricks : 15 - oneTricks;
            return SearchPlayer::outcomeValue(v, seatTricks);
        };
        double best = -1;
        for (int n : t.legalCards(mover)) best = std::max(best, outcome(n));
        // Far from the end only win, draw and loss count; near it the tricks too.
        EXPECT_GE(outcome(c.cardNumber), std::floor(best * 2) / 2) << "game " << game;
    }
    EXPECT_GT(checked, 10);
}

TEST(SearchPlayer, CallsTheSuitItHoldsAndNeverTheAutomaticChoiceWhenOneSuitIsBest) {
    // The caller's hand holds the five top cards of suit 3.
    Deck deck{};
    const std::array<CardValue, 5> hand = {CardValue{3, 14}, {3, 13}, {3, 12}, {3, 11}, {3, 10}};
    std::vector<CardValue> rest;
    for (CardValue c : rules::freshDeckOrder())
        if (std::find(hand.begin(), hand.end(), c) == hand.end()) rest.push_back(c);
    std::mt19937_64 random(2);
    std::shuffle(rest.begin(), rest.end(), random);
    std::copy(hand.begin(), hand.end(), deck.begin());
    std::copy(rest.begin(), rest.end(), deck.begin() + 5);
    Table t(deck, 1);
    const TrumpChoice choice = SearchPlayer::chooseTrump(t.view(1), fixedSamples(3));
    EXPECT_EQ(choice.suite, 3);
    EXPECT_EQ(choice.samples, 3);
    // The automatic choice is a mixture of suits, never better than the best.
    EXPECT_LE(choice.scores[0], choice.scores[3] + 1e-9);
}

TEST(SearchPlayer, TheSameViewAndSeedGiveTheSameAnswer) {
    std::mt19937_64 random(8);
    Table t(shuffled(random), 2);
    t.setTrump(3);
    playRandomly(t, 5, random);
    const InformationSet v = t.view(t.toMove());
    const CardChoice a = SearchPlayer::chooseCard(v, fixedSamples(10, 4));
    const CardChoice b = SearchPlayer::chooseCard(v, fixedSamples(10, 4));
    EXPECT_EQ(a.cardNumber, b.cardNumber);
    EXPECT_EQ(a.scores, b.scores);
    EXPECT_EQ(a.samples, 10);
}

// ---- no peeking --------------------------------------------------------------

// A table that differs from t only in two cards the seat cannot see, with the
// same cards played from the same slots so far; false when swapping them would
// make the history impossible (a suit the other did not follow).
bool twinWithSwappedHidden(const Deck& deck, int caller, int trump, const std::vector<std::pair<int, int>>& moves,
                           int seat, std::mt19937_64& random, Table& twin) {
    Table t(deck, caller);
    t.setTrump(trump);
    for (auto [p, n] : moves) t.play(p, n);
    // Positions in the deck of the cards hidden from the seat.
    std::vector<std::size_t> hidden;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        for (int p = 1; p <= 2; ++p) {
            const int n = t.cardNumberOf(p, deck[i]);
            if (n == 0) continue;
            const bool otherHand = p != seat && n <= 5;
            const bool faceDown = n >= 6 && n <= 10 && !t.faceUp(p, n);
            if (otherHand || faceDown) hidden.push_back(i);
        }
    }
    if (hidden.size() < 2) return false;
    std::shuffle(hidden.begin(), hidden.end(), random);
    Deck other = deck;
    std::swap(other[hidden[0]], other[hidden[1]]);
    twin = Table(other, caller);
    twin.setTrump(trump);
    for (auto [p, n] : moves)
        if (!twin.play(p, n)) return false;
    return true;
}

void expectNoPeeking(int seat, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    int compared = 0;
    for (int game = 0; game < 40; ++game) {
        const Deck deck = shuffled(random);
        const int caller = 1 + game % 2;
        const int trump = 1 + game % 4;
        Table t(deck, caller);
        t.setTrump(trump);
        std::vector<std::pair<int, int>> moves;
        std::uniform_int_distribution<int> when(0, 27);
        const int stop = when(random);
        while (static_cast<int>(moves.size()) < stop || t.toMove() != seat) {
            const int p = t.toMove();
            const int n = randomLegal(t, random);
            t.play(p, n);
            moves.emplace_back(p, n);
        }
        if (t.finished()) continue;
        Table twin(deck, caller);
        if (!twinWithSwappedHidden(deck, caller, trump, moves, seat, random, twin)) continue;
        const int otherPlayer = 3 - seat;
        bool differs = false;
        for (int n = 1; n <= 15; ++n) differs |= twin.card(otherPlayer, n) != t.card(otherPlayer, n) ||
                                                 twin.card(seat, n) != t.card(seat, n);
        ASSERT_TRUE(differs);
        const CardChoice a = SearchPlayer::chooseCard(t.view(seat), fixedSamples(8, 77));
        const CardChoice b = SearchPlayer::chooseCard(twin.view(seat), fixedSamples(8, 77));
        EXPECT_EQ(a.cardNumber, b.cardNumber) << "game " << game;
        EXPECT_EQ(a.scores, b.scores) << "game " << game;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST(SearchPlayer, TheComputersSeatDecidesTheSameWhateverItCannotSee) { expectNoPeeking(1, 101); }

TEST(SearchPlayer, ThePersonsHintIsTheSameWhateverThePersonCannotSee) { expectNoPeeking(2, 202); }

TEST(SearchPlayer, TrumpChoiceIsTheSameWhateverTheCallerCannotSee) {
    std::mt19937_64 random(303);
    for (int game = 0; game < 4; ++game) {
        const Deck deck = shuffled(random);
        const int caller = 1 + game % 2;
        Table t(deck, caller);
        Table twin(deck, caller);
        ASSERT_TRUE(twinWithSwappedHidden(deck, caller, 0, {}, caller, random, twin));
        const TrumpChoice a = SearchPlayer::chooseTrump(t.view(caller), fixedSamples(2, 5));
        const TrumpChoice b = SearchPlayer::chooseTrump(twin.view(caller), fixedSamples(2, 5));
        EXPECT_EQ(a.suite, b.suite);
        EXPECT_EQ(a.scores, b.scores);
    }
}

}  // namespace
}  // namespace vantor::ai
