#include "ai/DealSampler.h"
#include "ai/DoubleDummySolver.h"
#include "ai/InformationSet.h"
#include "ai/OpponentReading.h"
#include "ai/SearchPlayer.h"
#include "ai/TableCut.h"
#include "ai/TrumpEvaluation.h"
#include "rules/CardNumbers.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace vantor::ai {
namespace {

using Deck = std::array<CardValue, 30>;
using rules::TableState;

bool finished(const TableState& t) { return t.phase() == rules::TablePhase::Over; }
CardValue cardAt(const TableState& t, int player, int n) { return t.slot(player, n).card; }
InformationSet view(const TableState& t, int seat) { return informationSetOf(t, seat); }
Deal fullDeal(const TableState& t) { return solverInputOf(t).deal; }

Deck shuffled(std::mt19937_64& random) {
    const auto fresh = rules::freshDeckOrder();
    Deck deck;
    std::copy(fresh.begin(), fresh.end(), deck.begin());
    std::shuffle(deck.begin(), deck.end(), random);
    return deck;
}

int randomLegal(const TableState& t, std::mt19937_64& random) {
    const std::vector<int> legal = t.legalCards(t.whoseTurn());
    std::uniform_int_distribution<std::size_t> pick(0, legal.size() - 1);
    return legal[pick(random)];
}

// Plays random legal cards until `cards` cards have been played.
void playRandomly(TableState& t, int cards, std::mt19937_64& random) {
    for (int i = 0; i < cards && !finished(t); ++i) t.play(t.whoseTurn(), randomLegal(t, random));
}

// Player one's tricks from here to the end with best play on both sides,
// by trying every legal card: the slow and obvious answer.
int bruteForce(const TableState& t) {
    if (finished(t)) return 0;
    const int mover = t.whoseTurn();
    const int before = t.tricksWon(1);
    int best = mover == 1 ? -1 : 99;
    for (int n : t.legalCards(mover)) {
        TableState next = t;
        next.play(mover, n);
        const int v = next.tricksWon(1) - before + bruteForce(next);
        best = mover == 1 ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// The same, but hand cards before open ones before closed ones, so the
// hidden cards run out early.
void playHandsFirst(TableState& t, int cards, std::mt19937_64& random) {
    for (int i = 0; i < cards && !finished(t); ++i) {
        std::vector<int> legal = t.legalCards(t.whoseTurn());
        std::shuffle(legal.begin(), legal.end(), random);
        auto rowOrder = [](int n) { return rules::isHandCard(n) ? 0 : rules::isOpenCard(n) ? 1 : 2; };
        std::stable_sort(legal.begin(), legal.end(), [&](int a, int b) { return rowOrder(a) < rowOrder(b); });
        t.play(t.whoseTurn(), legal.front());
    }
}

CardMask remainingOf(const TableState& t) { return fullDeal(t).cards(); }

// ---- the perfect-information solver ------------------------------------------

TEST(DoubleDummySolver, AgreesWithTryingEveryCardNearTheEnd) {
    std::mt19937_64 random(7);
    DoubleDummySolver solver(12);
    for (int game = 0; game < 60; ++game) {
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        // 4 to 5 tricks left, sometimes with a card already led.
        playRandomly(t, 20 + game % 3, random);
        const int expected = bruteForce(t);
        const SolverInput in = solverInputOf(t);
        solver.setDeal(in.deal);
        const CardMask rem = remainingOf(t);
        EXPECT_EQ(solver.solve(rem, in.toMove, in.lead), expected) << "game " << game;
        for (int k = 0; k <= 6; ++k)
            EXPECT_EQ(solver.atLeast(rem, in.toMove, in.lead, k), expected >= k)
                << "game " << game << " k " << k;
        // Each candidate card: the value after playing it, by both methods.
        CardMask candidates = 0;
        std::vector<int> numbers;
        for (int n : t.legalCards(t.whoseTurn())) {
            candidates |= CardMask{1} << cardBit(cardAt(t, t.whoseTurn(), n));
        }
        const std::vector<int> each = solver.solveEach(rem, in.toMove, in.lead, candidates);
        std::size_t i = 0;
        for (CardMask m = candidates; m; m &= m - 1, ++i) {
            const CardValue c = cardOfBit(lowestBit(m));
            TableState next = t;
            const int before = t.tricksWon(1);
            ASSERT_TRUE(next.mayPlay(t.whoseTurn(), t.cardNumberOf(t.whoseTurn(), c)));
            next.play(t.whoseTurn(), t.cardNumberOf(t.whoseTurn(), c));
            const int v = next.tricksWon(1) - before + bruteForce(next);
            ASSERT_LT(i, each.size());
            EXPECT_EQ(each[i], v) << "game " << game << " card " << c;
            EXPECT_EQ(solver.atLeastAfter(rem, in.toMove, in.lead, lowestBit(m), v), true);
            EXPECT_EQ(solver.atLeastAfter(rem, in.toMove, in.lead, lowestBit(m), v + 1), false);
        }
    }
}

// Deeper than trying every card can reach: the shortcuts must not change a
// single answer of the plain search, for the whole count, each card and bounds.
TEST(DoubleDummySolver, ShortcutsGiveThePlainSearchsAnswers) {
    std::mt19937_64 random(17);
    DoubleDummySolver fast(14);
    DoubleDummySolver plain(14);
    plain.setShortcuts(false);
    int differentNodes = 0;
    for (int game = 0; game < 120; ++game) {
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        // 6 to 9 tricks left, sometimes with a card already led; every
        // third table played hands first, so closed cards are face up.
        const int played = 12 + game % 7;
        if (game % 3 == 0)
            playHandsFirst(t, played, random);
        else
            playRandomly(t, played, random);
        const SolverInput in = solverInputOf(t);
        const CardMask rem = remainingOf(t);
        fast.setDeal(in.deal);
        plain.setDeal(in.deal);
        const std::uint64_t fastBefore = fast.nodes();
        const std::uint64_t plainBefore = plain.nodes();
        const int expected = plain.solve(rem, in.toMove, in.lead);
        ASSERT_EQ(fast.solve(rem, in.toMove, in.lead), expected) << "game " << game;
        if (fast.nodes() - fastBefore != plain.nodes() - plainBefore) ++differentNodes;
        for (int k : {expected - 1, expected, expected + 1})
            EXPECT_EQ(fast.atLeast(rem, in.toMove, in.lead, k), expected >= k) << "game " << game << " k " << k;
        CardMask candidates = 0;
        for (int n : t.legalCards(t.whoseTurn())) candidates |= CardMask{1} << cardBit(cardAt(t, t.whoseTurn(), n));
        EXPECT_EQ(fast.solveEach(rem, in.toMove, in.lead, candidates),
                  plain.solveEach(rem, in.toMove, in.lead, candidates))
            << "game " << game;
    }
    // The shortcuts are taken, not only harmless.
    EXPECT_GT(differentNodes, 60);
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

// Dealt and the trump choice open: the table a trump caller decides at.
TableState atTrumpChoice(const Deck& deck, int caller) {
    TableState t = TableState::dealt(deck, caller);
    t.openTrumpChoice();
    return t;
}

// The slots a seat cannot see, by the table itself: the other's hand and
// every face-down card (the open rows before play, closed cards under them).
bool hiddenFrom(const TableState& t, int seat, int player, int n) {
    const rules::TableSlot& s = t.slot(player, n);
    return s.present && ((player != seat && rules::isHandCard(n)) || !s.faceUp);
}

TEST(InformationSet, HidesWhatTheSeatCannotSeeAndIsConsistent) {
    std::mt19937_64 random(11);
    for (int game = 0; game < 48; ++game) {
        // Every eighth table is cut at the trump choice, before any card turns.
        const bool beforePlay = game % 8 == 0;
        TableState t = beforePlay ? atTrumpChoice(shuffled(random), 1 + game % 2)
                                  : TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        if (!beforePlay) playRandomly(t, game % 29, random);
        for (int seat = 1; seat <= 2; ++seat) {
            const InformationSet v = view(t, seat);
            EXPECT_EQ(v.inconsistency(), "") << "game " << game << " seat " << seat;
            for (int player : {seat, 3 - seat})
                for (int n = 1; n <= 15; ++n) {
                    const SlotView slot = player == seat ? v.ownSlot(n) : v.otherSlot(n);
                    SCOPED_TRACE(testing::Message() << "game " << game << " seat " << seat << " player " << player
                                                    << " card " << n);
                    if (!t.slot(player, n).present) {
                        EXPECT_TRUE(slot.isEmpty());
                    } else if (hiddenFrom(t, seat, player, n)) {
                        // No value at all: nothing to hand to the search.
                        EXPECT_TRUE(slot.isHidden());
                        EXPECT_EQ(slot.card(), CardValue{});
                    } else {
                        EXPECT_EQ(slot, SlotView::shown(cardAt(t, player, n)));
                    }
                }
            EXPECT_EQ(v.trump(), t.trumpSuite());
            EXPECT_EQ(v.tricksWon(1), t.tricksWon(1));
            EXPECT_EQ(v.tricksWon(2), t.tricksWon(2));
            // The seat's legal cards are the table's.
            if (t.whoseTurn() == seat) {
                EXPECT_EQ(v.legalCards(), t.legalCards(seat));
            }
        }
        if (beforePlay) {
            const InformationSet v = view(t, 1);
            EXPECT_EQ(v.hiddenOwnOpen().size(), 5u);
            EXPECT_EQ(v.hiddenOtherOpen().size(), 5u);
        }
    }
}

TEST(InformationSet, FindsViewsThatNoTableCanHave) {
    std::mt19937_64 random(3);
    TableState t = TableState::inPlay(shuffled(random), 1, 2);
    const InformationSet good = view(t, 1);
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

    // An open card still face down once a card has been played.
    t.play(1, t.legalCards(1).front());
    InformationSet hiddenOpenInPlay = view(t, 2);
    ASSERT_EQ(hiddenOpenInPlay.inconsistency(), "");
    hiddenOpenInPlay.setOtherSlot(12, SlotView::hidden());
    EXPECT_NE(hiddenOpenInPlay.inconsistency(), "");
}

TEST(DealSampler, SamplesAgreeWithEverythingSeenAndReachEveryCard) {
    std::mt19937_64 random(5);
    for (int game = 0; game < 36; ++game) {
        // Every sixth at the trump choice: the open rows are sampled too.
        const bool beforePlay = game % 6 == 0;
        TableState t = beforePlay ? atTrumpChoice(shuffled(random), 1 + game % 2)
                                  : TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        if (!beforePlay) playRandomly(t, 2 * (game % 12) + game % 2, random);
        const int seat = 1 + game % 2;
        const InformationSet v = view(t, seat);
        const DealSampler sampler(v);
        ASSERT_TRUE(sampler.ok());
        const Deal real = fullDeal(t);
        const int other = 2 - seat;  // index of the other player
        const unsigned voids = v.voidSuits(3 - seat);
        CardMask reachedOtherHand = 0;
        CardMask reachedOwnOpen = 0;
        for (int i = 0; i < 200; ++i) {
            const Deal s = sampler.sample(random);
            // The same cards on the table, every known one in its place.
            EXPECT_EQ(s.cards(), real.cards());
            for (int p = 0; p < 2; ++p) {
                EXPECT_EQ(countCards(s.rows[p].hand), countCards(real.rows[p].hand));
                for (std::size_t k = 0; k < 5; ++k) {
                    if (!beforePlay) {
                        EXPECT_EQ(s.rows[p].open[k], real.rows[p].open[k]);
                    }
                    EXPECT_EQ(s.rows[p].open[k] >= 0, real.rows[p].open[k] >= 0);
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
            for (int c : s.rows[seat - 1].open)
                if (c >= 0) reachedOwnOpen |= CardMask{1} << c;
        }
        // Every unseen card its voids allow turned up in the other's hand.
        CardMask allowed = v.unseenCards();
        for (int suite = 1; suite <= 4; ++suite)
            if (voids & (1u << suite)) allowed &= ~suitMask(suite);
        if (countCards(real.rows[other].hand) > 0) {
            EXPECT_EQ(reachedOtherHand, allowed) << "game " << game;
        }
        // Before play the seat's own open row can hold any card it has not seen.
        if (beforePlay) {
            EXPECT_EQ(reachedOwnOpen, v.unseenCards()) << "game " << game;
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
        TableState t = atTrumpChoice(shuffled(random), 1 + game % 2);
        const TrumpChoice trump = SearchPlayer::chooseTrump(view(t, t.trumpCaller()), fixedSamples(1));
        ASSERT_GE(trump.suite, 0);
        ASSERT_LE(trump.suite, 4);
        t.chooseTrump(t.trumpCaller(), trump.suite == 0 ? 1 : trump.suite);
        t.beginPlay();
        while (!finished(t)) {
            const int mover = t.whoseTurn();
            const CardChoice c = SearchPlayer::chooseCard(view(t, mover), fixedSamples(3));
            ASSERT_TRUE(t.mayPlay(mover, c.cardNumber));
            t.play(mover, c.cardNumber);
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
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        playHandsFirst(t, 18 + game % 8, random);
        if (finished(t)) continue;
        const int mover = t.whoseTurn();
        const InformationSet v = view(t, mover);
        if (countCards(v.unseenCards()) != 0) continue;
        ++checked;
        const CardChoice c = SearchPlayer::chooseCard(v, fixedSamples(1));
        auto outcome = [&](int n) {
            TableState next = t;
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
    const TableState t = atTrumpChoice(deck, 1);
    const TrumpChoice choice = SearchPlayer::chooseTrump(view(t, 1), fixedSamples(3));
    EXPECT_EQ(choice.suite, 3);
    EXPECT_EQ(choice.samples, 3);
    // The automatic choice is a mixture of suits, never better than the best.
    EXPECT_LE(choice.scores[0], choice.scores[3] + 1e-9);
}

TEST(SearchPlayer, TheSameViewAndSeedGiveTheSameAnswer) {
    std::mt19937_64 random(8);
    TableState t = TableState::inPlay(shuffled(random), 2, 3);
    playRandomly(t, 5, random);
    const InformationSet v = view(t, t.whoseTurn());
    const CardChoice a = SearchPlayer::chooseCard(v, fixedSamples(10, 4));
    const CardChoice b = SearchPlayer::chooseCard(v, fixedSamples(10, 4));
    EXPECT_EQ(a.cardNumber, b.cardNumber);
    EXPECT_EQ(a.scores, b.scores);
    EXPECT_EQ(a.samples, 10);
}

// A thinking time is honoured up to the longest the command line takes (5 s):
// the limit on one decision never cuts it short, for a card or the trump.
TEST(SearchOptions, ALongThinkingTimeIsNeverCutShort) {
    const SearchOptions usual;
    for (double budget : {0.001, 0.03, 0.2, 0.5, 5.0}) {
        const SearchOptions card = SearchOptions::byTime(budget);
        EXPECT_EQ(card.samples, 0);
        EXPECT_DOUBLE_EQ(card.budgetSeconds, budget);
        EXPECT_GE(card.limitSeconds, budget) << budget;
        EXPECT_GE(card.limitSeconds, usual.limitSeconds) << budget;
        const SearchOptions trump = card.forTrump();
        EXPECT_DOUBLE_EQ(trump.budgetSeconds, 10 * budget);
        EXPECT_GE(trump.limitSeconds, trump.budgetSeconds) << budget;
    }
    // A fixed count stays a fixed count for the trump.
    SearchOptions fixed;
    fixed.samples = 7;
    EXPECT_EQ(fixed.forTrump().samples, 7);
}

// By time, the limit holds inside a deal too: at a limit already passed, no
// deal of the trump choice finishes (each takes far more than the solver's
// check interval) and nothing is claimed.
TEST(SearchPlayer, TrumpChoiceKeepsItsDeadline) {
    std::mt19937_64 random(5);
    const TableState t = atTrumpChoice(shuffled(random), 1);
    SearchOptions o = SearchOptions::byTime(100.0).forTrump();
    o.limitSeconds = 0;
    const TrumpChoice c = SearchPlayer::chooseTrump(view(t, 1), o);
    EXPECT_EQ(c.samples, 0);
    EXPECT_EQ(c.scores, (std::array<double, 5>{}));
    // With a fixed count the same limit is ignored: the same answer anywhere.
    o.samples = 1;
    EXPECT_EQ(SearchPlayer::chooseTrump(view(t, 1), o).samples, 1);
}

// Whatever it is asked, a tie among the best cards goes by rank, then row
// (open, hand, closed), never by card number alone, and the chosen card
// scores best.
TEST(SearchPlayer, TiesAmongTheBestCardsGoToTheLowestRankThenTheOpenRow) {
    std::mt19937_64 random(61);
    auto row = [](int n) { return rules::isOpenCard(n) ? 0 : rules::isHandCard(n) ? 1 : 2; };
    int ties = 0;
    int notLowestNumber = 0;
    for (int game = 0; game < 30; ++game) {
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        playRandomly(t, 2 * (game % 12) + game % 2, random);
        if (finished(t)) continue;
        const InformationSet v = view(t, t.whoseTurn());
        const CardChoice c = SearchPlayer::chooseCard(v, fixedSamples(3, 8));
        if (c.candidates.size() < 2) continue;
        const auto at = std::find(c.candidates.begin(), c.candidates.end(), c.cardNumber) - c.candidates.begin();
        const double best = c.scores[static_cast<std::size_t>(at)];
        const CardValue chosen = v.ownSlot(c.cardNumber).card();
        int lowestNumber = c.cardNumber;
        for (std::size_t i = 0; i < c.candidates.size(); ++i) {
            EXPECT_LE(c.scores[i], best + 1e-9) << "game " << game;
            const int n = c.candidates[i];
            if (n == c.cardNumber || c.scores[i] < best - 1e-9) continue;
            ++ties;
            lowestNumber = std::min(lowestNumber, n);
            const CardValue other = v.ownSlot(n).card();
            EXPECT_LE(chosen.rank, other.rank) << "game " << game;
            if (chosen.rank == other.rank) {
                EXPECT_LE(row(c.cardNumber), row(n)) << "game " << game;
            }
        }
        if (lowestNumber != c.cardNumber) ++notLowestNumber;
    }
    EXPECT_GT(ties, 5);
    EXPECT_GT(notLowestNumber, 0);
}

// Seeing every card, the measuring opponent keeps at least the outcome the
// actual deal is worth with best play on both sides, whoever it plays.
TEST(SearchPlayer, TheAllSeeingPlayerKeepsTheDealsValue) {
    std::mt19937_64 random(71);
    DoubleDummySolver solver;
    for (int game = 0; game < 6; ++game) {
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        const int seat = 1 + (game / 2) % 2;
        const SolverInput in = solverInputOf(t);
        solver.setDeal(in.deal);
        const int oneTricks = solver.solve(in.deal.cards(), in.toMove, in.lead);
        const InformationSet start = view(t, seat);
        const double value = std::floor(2 * SearchPlayer::outcomeValue(start, seat == 1 ? oneTricks : 15 - oneTricks)) / 2;
        while (!finished(t)) {
            const int mover = t.whoseTurn();
            const int n = mover == seat ? SearchPlayer::chooseCardSeeing(view(t, seat), solverInputOf(t).deal).cardNumber
                                        : randomLegal(t, random);
            ASSERT_TRUE(t.mayPlay(mover, n));
            t.play(mover, n);
        }
        const double got = std::floor(2 * SearchPlayer::outcomeValue(start, t.tricksWon(seat))) / 2;
        EXPECT_GE(got, value) << "game " << game;
    }
}

// ---- no peeking --------------------------------------------------------------

// Replays the moves on a table dealt from deck; nothing when one is refused.
std::optional<TableState> replayed(const Deck& deck, int caller, int trump,
                                   const std::vector<std::pair<int, int>>& moves) {
    TableState t = trump == 0 ? atTrumpChoice(deck, caller) : TableState::inPlay(deck, caller, trump);
    for (auto [p, n] : moves) {
        if (!t.mayPlay(p, n)) return std::nullopt;
        t.play(p, n);
    }
    return t;
}

// A table that differs from the one of deck only in two cards the seat cannot
// see, with the same cards played from the same slots so far (trump 0: at the
// trump choice); nothing when swapping them would make the history impossible
// (a suit the other did not follow). With openRow, one of the two is an open
// card: the row a trump caller must not see.
std::optional<TableState> twinWithSwappedHidden(const Deck& deck, int caller, int trump,
                                                const std::vector<std::pair<int, int>>& moves, int seat,
                                                std::mt19937_64& random, bool openRow = false) {
    const std::optional<TableState> t = replayed(deck, caller, trump, moves);
    if (!t) return std::nullopt;
    // Positions in the deck of the cards hidden from the seat.
    std::vector<std::size_t> hidden;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < deck.size(); ++i)
        for (int p = 1; p <= 2; ++p) {
            const int n = t->cardNumberOf(p, deck[i]);
            if (n == 0 || !hiddenFrom(*t, seat, p, n)) continue;
            (openRow && rules::isOpenCard(n) ? open : hidden).push_back(i);
        }
    std::shuffle(hidden.begin(), hidden.end(), random);
    std::shuffle(open.begin(), open.end(), random);
    if (openRow) {
        if (open.empty() || hidden.empty()) return std::nullopt;
        hidden[1 % hidden.size()] = open.front();
    }
    if (hidden.size() < 2 || hidden[0] == hidden[1]) return std::nullopt;
    Deck other = deck;
    std::swap(other[hidden[0]], other[hidden[1]]);
    return replayed(other, caller, trump, moves);
}

bool sameTable(const TableState& a, const TableState& b) {
    for (int p = 1; p <= 2; ++p)
        for (int n = 1; n <= 15; ++n)
            if (a.slot(p, n).card != b.slot(p, n).card) return false;
    return true;
}

// A known rule for the other player: its lowest-ranked legal card (the
// lowest number among equals).
int lowestRankCard(const TableState& t, int player) {
    int best = 0;
    for (int n : t.legalCards(player))
        if (best == 0 || t.slot(player, n).card.rank < t.slot(player, best).card.rank) best = n;
    return best;
}
double lowestRankRule(const TableState& before, int player, CardValue played) {
    const int n = lowestRankCard(before, player);
    return n != 0 && before.slot(player, n).card == played ? 1.0 : 0.0;
}

void expectNoPeeking(int seat, std::uint64_t seed, PlayModel model = {}) {
    std::mt19937_64 random(seed);
    int compared = 0;
    for (int game = 0; game < 40; ++game) {
        const Deck deck = shuffled(random);
        const int caller = 1 + game % 2;
        const int trump = 1 + game % 4;
        TableState t = TableState::inPlay(deck, caller, trump);
        std::vector<std::pair<int, int>> moves;
        std::uniform_int_distribution<int> when(0, 27);
        const int stop = when(random);
        while (!finished(t) && (static_cast<int>(moves.size()) < stop || t.whoseTurn() != seat)) {
            const int p = t.whoseTurn();
            const int n = randomLegal(t, random);
            t.play(p, n);
            moves.emplace_back(p, n);
        }
        if (finished(t)) continue;
        const std::optional<TableState> twin = twinWithSwappedHidden(deck, caller, trump, moves, seat, random);
        if (!twin) continue;
        ASSERT_FALSE(sameTable(*twin, t));
        SearchOptions o = fixedSamples(8, 77);
        o.opponent = model;
        const CardChoice a = SearchPlayer::chooseCard(view(t, seat), o);
        const CardChoice b = SearchPlayer::chooseCard(view(*twin, seat), o);
        EXPECT_EQ(a.cardNumber, b.cardNumber) << "game " << game;
        EXPECT_EQ(a.scores, b.scores) << "game " << game;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST(SearchPlayer, TheComputersSeatDecidesTheSameWhateverItCannotSee) { expectNoPeeking(1, 101); }

TEST(SearchPlayer, ThePersonsHintIsTheSameWhateverThePersonCannotSee) { expectNoPeeking(2, 202); }

TEST(SearchPlayer, ReadingTheOthersPlaysSeesNoMoreThanTheSeat) { expectNoPeeking(1, 303, lowestRankRule); }

// The other plays by a known rule: the actual deal explains every play, and
// many sampled deals do not (they are weighed down, not dropped).
TEST(OpponentReading, TheActualDealExplainsThePlaysAndWrongSamplesAreWeighedDown) {
    std::mt19937_64 random(505);
    int weighedDown = 0;
    int samples = 0;
    for (int game = 0; game < 24; ++game) {
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        const int stop = 4 + game % 16;
        for (int i = 0; i < stop && !finished(t); ++i) {
            const int p = t.whoseTurn();
            t.play(p, p == 2 ? lowestRankCard(t, p) : randomLegal(t, random));
        }
        if (finished(t) || t.whoseTurn() != 1) continue;
        const InformationSet v = view(t, 1);
        EXPECT_DOUBLE_EQ(OpponentReading::likelihood(v, fullDeal(t), lowestRankRule), 1.0) << "game " << game;
        // No model, no reading.
        EXPECT_DOUBLE_EQ(OpponentReading::likelihood(v, fullDeal(t), {}), 1.0);
        const DealSampler sampler(v);
        ASSERT_TRUE(sampler.ok());
        for (int s = 0; s < 10; ++s) {
            const double w = OpponentReading::likelihood(v, sampler.sample(random), lowestRankRule);
            EXPECT_GT(w, 0.0);
            ++samples;
            if (w < 1e-3) ++weighedDown;
        }
    }
    EXPECT_GT(samples, 60);
    EXPECT_GT(weighedDown, samples / 10);
    EXPECT_LT(weighedDown, samples);
}

// The open rows are face down at the trump choice: the caller's choice must
// not change with what lies in them, its own row included.
TEST(SearchPlayer, TrumpChoiceIsTheSameWhateverTheCallerCannotSee) {
    std::mt19937_64 random(303);
    for (int game = 0; game < 6; ++game) {
        const Deck deck = shuffled(random);
        const int caller = 1 + game % 2;
        const TableState t = atTrumpChoice(deck, caller);
        const std::optional<TableState> twin = twinWithSwappedHidden(deck, caller, 0, {}, caller, random, game % 2 == 0);
        ASSERT_TRUE(twin);
        ASSERT_FALSE(sameTable(*twin, t));
        const TrumpChoice a = SearchPlayer::chooseTrump(view(t, caller), fixedSamples(2, 5));
        const TrumpChoice b = SearchPlayer::chooseTrump(view(*twin, caller), fixedSamples(2, 5));
        EXPECT_EQ(a.suite, b.suite) << "game " << game;
        EXPECT_EQ(a.scores, b.scores) << "game " << game;
        // The learned rule reads the same five hand cards and nothing else.
        CardMask hand = 0;
        for (int n = 1; n <= 5; ++n) hand |= CardMask{1} << cardBit(t.slot(caller, n).card);
        EXPECT_EQ(TrumpEvaluation::handOf(view(t, caller)), hand) << "game " << game;
        EXPECT_EQ(TrumpEvaluation::handOf(view(t, caller)), TrumpEvaluation::handOf(view(*twin, caller)));
        EXPECT_EQ(TrumpEvaluation::choose(view(t, caller)), TrumpEvaluation::choose(view(*twin, caller)))
            << "game " << game;
    }
}

// ---- the search in steps ------------------------------------------------------

// A position of a random game at the seat's turn, `cards` cards into play.
std::optional<TableState> positionAt(std::mt19937_64& random, int cards, int seat) {
    TableState t = TableState::inPlay(shuffled(random), 1 + static_cast<int>(random() % 2), 1 + static_cast<int>(random() % 4));
    playRandomly(t, cards, random);
    while (!finished(t) && t.whoseTurn() != seat) t.play(t.whoseTurn(), randomLegal(t, random));
    if (finished(t)) return std::nullopt;
    return t;
}

int suitsAmong(const TableState& t, int player, const std::vector<int>& cards) {
    unsigned suits = 0;
    for (int n : cards) suits |= 1u << cardAt(t, player, n).suite;
    return std::popcount(suits);
}

void expectSameChoice(const CardChoice& stepped, const CardChoice& atOnce, int position) {
    EXPECT_EQ(stepped.cardNumber, atOnce.cardNumber) << "position " << position;
    EXPECT_EQ(stepped.samples, atOnce.samples) << "position " << position;
    EXPECT_EQ(stepped.candidates, atOnce.candidates) << "position " << position;
    EXPECT_EQ(stepped.scores, atOnce.scores) << "position " << position;
}

// Two decisions stepped in turn on one thread, as frames would run them,
// answer exactly as each one run at once: nothing of one search leaks into
// the other or into the next. Far from the end a step solves one candidate
// at most, so a deal takes at least a step per suit among the candidates.
TEST(SearchPlayer, DecisionsSteppedInTurnAnswerAsEachRunAtOnce) {
    std::mt19937_64 random(515);
    int early = 0;
    int single = 0;
    for (int position = 0; position < 24; position += 2) {
        const int seatA = 1 + position % 4 / 2;
        const std::optional<TableState> a = positionAt(random, static_cast<int>(random() % 4), seatA);
        const std::optional<TableState> b = positionAt(random, 4 + static_cast<int>(random() % 24), 3 - seatA);
        if (!a || !b) continue;
        SearchOptions oa = fixedSamples(3, 40 + static_cast<std::uint64_t>(position));
        SearchOptions ob = fixedSamples(5, 80 + static_cast<std::uint64_t>(position));
        if (position % 4 == 0) ob.opponent = lowestRankRule;
        SearchPlayer::CardSearch searchA(view(*a, seatA), oa);
        SearchPlayer::CardSearch searchB(view(*b, 3 - seatA), ob);
        int stepsA = 0;
        for (int guard = 0; guard < 10000 && !(searchA.done() && searchB.done()); ++guard) {
            if (!searchA.done()) {
                searchA.step();
                ++stepsA;
            }
            searchB.step();
        }
        ASSERT_TRUE(searchA.done() && searchB.done()) << "position " << position;
        const CardChoice atOnceA = SearchPlayer::chooseCard(view(*a, seatA), oa);
        expectSameChoice(searchA.choice(), atOnceA, position);
        expectSameChoice(searchB.choice(), SearchPlayer::chooseCard(view(*b, 3 - seatA), ob), position + 1);
        if (atOnceA.candidates.size() <= 1) {
            EXPECT_EQ(stepsA, 0) << "one card: nothing to search";
            ++single;
            continue;
        }
        EXPECT_GE(stepsA, oa.samples * suitsAmong(*a, seatA, atOnceA.candidates)) << "position " << position;
        ++early;
    }
    EXPECT_GE(early, 8);
    EXPECT_LE(single, 4);
}

// The trump choice takes a step a suit: four for each deal, and one that
// finds the count reached; stepped between a card decision's steps it
// answers as at once.
TEST(SearchPlayer, TrumpChoiceTakesAStepASuitAndAnswersAsAtOnce) {
    std::mt19937_64 random(616);
    for (int game = 0; game < 4; ++game) {
        const int caller = 1 + game % 2;
        const TableState t = atTrumpChoice(shuffled(random), caller);
        const std::optional<TableState> other = positionAt(random, 2 * game, caller);
        ASSERT_TRUE(other);
        const SearchOptions o = fixedSamples(1 + game, 30 + static_cast<std::uint64_t>(game));
        SearchPlayer::TrumpSearch trump(view(t, caller), o);
        SearchPlayer::CardSearch card(view(*other, caller), fixedSamples(2));
        int steps = 0;
        for (int guard = 0; guard < 1000 && !trump.done(); ++guard) {
            trump.step();
            ++steps;
            card.step();
        }
        ASSERT_TRUE(trump.done());
        EXPECT_EQ(steps, 4 * o.samples + 1) << "game " << game;
        const TrumpChoice atOnce = SearchPlayer::chooseTrump(view(t, caller), o);
        EXPECT_EQ(trump.choice().samples, o.samples);
        EXPECT_EQ(trump.choice().suite, atOnce.suite) << "game " << game;
        EXPECT_EQ(trump.choice().scores, atOnce.scores) << "game " << game;
    }
}

template <typename Search>
int stepsToTheEnd(Search& search, const StepLimit& limit = {}) {
    int steps = 0;
    for (; steps < 100000 && !search.done(); ++steps) search.step(limit);
    return steps;
}

// A solve paused every couple of thousand nodes and asked again at the next
// step gives the answer of one never paused, for the early cards and the
// trump, where a solve is long; and the pauses do happen.
TEST(SearchPlayer, ASearchPausedInsideItsSolvesAnswersAsOneNeverPaused) {
    std::mt19937_64 random(717);
    const StepLimit everyFewNodes{std::nullopt, 2048};
    int pausedMore = 0;
    for (int position = 0; position < 6; ++position) {
        const int seat = 1 + position % 2;
        const std::optional<TableState> t = positionAt(random, position % 3, seat);
        ASSERT_TRUE(t);
        const SearchOptions o = fixedSamples(2, 90 + static_cast<std::uint64_t>(position));
        SearchPlayer::CardSearch plain(view(*t, seat), o);
        SearchPlayer::CardSearch paused(view(*t, seat), o);
        const int plainSteps = stepsToTheEnd(plain);
        const int pausedSteps = stepsToTheEnd(paused, everyFewNodes);
        ASSERT_TRUE(paused.done());
        expectSameChoice(paused.choice(), plain.choice(), position);
        pausedMore += pausedSteps > plainSteps ? 1 : 0;
    }
    EXPECT_GE(pausedMore, 4);
    for (int game = 0; game < 2; ++game) {
        const int caller = 1 + game;
        const TableState t = atTrumpChoice(shuffled(random), caller);
        const SearchOptions o = fixedSamples(1, 60 + static_cast<std::uint64_t>(game));
        SearchPlayer::TrumpSearch paused(view(t, caller), o);
        EXPECT_GT(stepsToTheEnd(paused, everyFewNodes), 4 * o.samples + 1) << "game " << game;
        const TrumpChoice atOnce = SearchPlayer::chooseTrump(view(t, caller), o);
        EXPECT_EQ(paused.choice().samples, o.samples);
        EXPECT_EQ(paused.choice().suite, atOnce.suite) << "game " << game;
        EXPECT_EQ(paused.choice().scores, atOnce.scores) << "game " << game;
    }
}

// ---- the table's two cuts ------------------------------------------------------

TEST(TableCut, TheSolverSeesEveryCardInPlaceAndWhoseTurnItIs) {
    std::mt19937_64 random(404);
    for (int game = 0; game < 20; ++game) {
        TableState t = TableState::inPlay(shuffled(random), 1 + game % 2, 1 + game % 4);
        playRandomly(t, game, random);
        const SolverInput in = solverInputOf(t);
        EXPECT_EQ(in.deal.trump, t.trumpSuite());
        EXPECT_EQ(in.toMove, t.whoseTurn() - 1);
        EXPECT_EQ(in.lead, t.leading() ? -1 : cardBit(t.ledCard()));
        for (int p = 1; p <= 2; ++p)
            for (int n = 1; n <= 15; ++n) {
                const Deal::Rows& rows = in.deal.rows[static_cast<std::size_t>(p - 1)];
                const int bit = t.slot(p, n).present ? cardBit(cardAt(t, p, n)) : -1;
                const auto at = static_cast<std::size_t>(rules::placeInRow(n));
                if (rules::isClosedCard(n)) {
                    EXPECT_EQ(rows.closed[at], bit);
                } else if (rules::isOpenCard(n)) {
                    EXPECT_EQ(rows.open[at], bit);
                } else if (bit >= 0) {
                    EXPECT_NE(rows.hand & (CardMask{1} << bit), CardMask{0});
                }
            }
        // The card led is in nobody's rows any more.
        if (in.lead >= 0) {
            EXPECT_EQ(in.deal.cards() & (CardMask{1} << in.lead), CardMask{0});
        }
    }
}

}  // namespace
}  // namespace vantor::ai
