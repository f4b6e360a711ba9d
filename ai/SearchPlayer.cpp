#include "ai/SearchPlayer.h"

#include "ai/DealSampler.h"
#include "ai/DoubleDummySolver.h"
#include "rules/CardNumbers.h"
#include "rules/PlayRules.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>

namespace vantor::ai {

namespace {

constexpr int kTricks = 15;
constexpr int kExactTricks = 6;
// Deals of a decision whose best cards are also asked for their margin.
constexpr int kMarginDeals = 8;

// 1 when the seat reaches winNeed of the tricks left after playing card c,
// 0.5 when it reaches drawNeed, else 0.
double outcomeAfter(DoubleDummySolver& solver, CardMask remaining, int seatIndex, int lead, int c, int tricksLeft,
                    int winNeed, int drawNeed) {
    auto reaches = [&](int need) {
        if (need <= 0) return true;
        if (need > tricksLeft) return false;
        // Asked as a bound on player one's count of the tricks left.
        if (seatIndex == 0) return solver.atLeastAfter(remaining, seatIndex, lead, c, need);
        return !solver.atLeastAfter(remaining, seatIndex, lead, c, tricksLeft - need + 1);
    };
    if (reaches(winNeed)) return 1.0;
    return reaches(drawNeed) ? 0.5 : 0.0;
}

// The same for the whole round, the seat leading the first trick.
double outcomeAtStart(DoubleDummySolver& solver, CardMask remaining, int seatIndex, int winNeed, int drawNeed) {
    auto reaches = [&](int need) {
        if (need <= 0) return true;
        if (need > kTricks) return false;
        if (seatIndex == 0) return solver.atLeast(remaining, seatIndex, -1, need);
        return !solver.atLeast(remaining, seatIndex, -1, kTricks - need + 1);
    };
    if (reaches(winNeed)) return 1.0;
    return reaches(drawNeed) ? 0.5 : 0.0;
}

// Stops after a fixed count, or once the budget is spent.
class SampleCounter {
public:
    explicit SampleCounter(const SearchOptions& o) : options_(o), began_(std::chrono::steady_clock::now()) {}

    bool more(int done) const {
        if (options_.stop && options_.stop->load(std::memory_order_relaxed) && done > 0) return false;
        if (options_.samples > 0) return done < options_.samples;
        if (done >= options_.maxSamples) return false;
        if (done < options_.minSamples) return true;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        return spent < options_.budgetSeconds;
    }

private:
    const SearchOptions& options_;
    std::chrono::steady_clock::time_point began_;
};

// A different stream for every decision of a game, the same for the same view.
std::mt19937_64 streamFor(const InformationSet& view, std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(countCards(view.played())), static_cast<std::uint32_t>(view.seat())};
    return std::mt19937_64(seq);
}

// The fewest tricks of the whole round that win, and that draw, for the seat.
void thresholds(const InformationSet& view, int& winAt, int& drawAt) {
    winAt = drawAt = kTricks + 1;
    for (int t = kTricks; t >= 0; --t) {
        const double v = SearchPlayer::outcomeValue(view, t) - 0.01 * t;
        if (v > 0.75) winAt = t;
        if (v > 0.25) drawAt = t;
    }
}

// The automatic choice over one deal: two different slots among the first
// four of the caller's open row, every pair alike; the higher rank's suit is
// trump, a tie goes either way. The open row is face down at the choice, so
// this is worked out for each sampled row, with the suits' values of that deal.
double automaticValue(const std::array<int, 5>& openRow, const std::array<double, 5>& values) {
    auto score = [&](CardValue c) { return c.suite >= 1 && c.suite <= 4 ? values[static_cast<std::size_t>(c.suite)] : 0.0; };
    auto cardAt = [&](std::size_t i) { return openRow[i] >= 0 ? cardOfBit(openRow[i]) : CardValue{}; };
    double sum = 0;
    int pairs = 0;
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = a + 1; b < 4; ++b) {
            const CardValue x = cardAt(a);
            const CardValue y = cardAt(b);
            sum += x.rank > y.rank ? score(x) : y.rank > x.rank ? score(y) : (score(x) + score(y)) / 2;
            ++pairs;
        }
    return sum / pairs;
}

// The clock's deadline for a search by time; none with a fixed sample count,
// which must give the same answer on any machine.
void setDeadline(DoubleDummySolver& solver, const SearchOptions& options) {
    if (options.samples != 0) return;
    solver.setDeadline(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(options.limitSeconds)));
}

}  // namespace

SearchOptions SearchOptions::byTime(double budgetSeconds) {
    SearchOptions o;
    o.budgetSeconds = budgetSeconds;
    o.limitSeconds = std::max(o.limitSeconds, 1.25 * budgetSeconds);
    return o;
}

SearchOptions SearchOptions::forTrump() const {
    SearchOptions o = *this;
    o.budgetSeconds = 10 * budgetSeconds;
    o.limitSeconds = std::max(limitSeconds, 1.25 * o.budgetSeconds);
    return o;
}

double SearchPlayer::outcomeValue(const InformationSet& view, int seatTricks) {
    const int seatOne = view.seat() == 1;
    const int oneTricks = seatOne ? seatTricks : kTricks - seatTricks;
    const rules::RoundResult r =
        rules::roundResult(oneTricks + view.carriedScore(), kTricks - oneTricks - view.carriedScore(), view.trumpCaller());
    const double outcome = r.winner == 0 ? 0.5 : r.winner == view.seat() ? 1.0 : 0.0;
    return outcome + 0.01 * seatTricks;
}

namespace {

// One card decision's question, the same for every deal it is asked of.
struct CardQuestion {
    const InformationSet* view = nullptr;
    int seatIndex = 0;
    int lead = -1;
    CardMask candidates = 0;
    CardMask remaining = 0;
    int tricksLeft = 0;
    int seatSoFar = 0;
    bool exact = false;
    int winNeed = 0;   // tricks still to take for a win
    int drawNeed = 0;  // and for a draw
};

// The value of each candidate (in bit order) on one deal with every card
// known; empty once the solver was stopped. Near the end the exact count;
// far from it the outcome, and, with margins, a tie-break among the cards
// of the deal's best outcome: a win by one trick more, or a loss one trick
// short of a draw, counts a little more (dear to ask, so not of every deal).
std::vector<double> cardValues(DoubleDummySolver& solver, const CardQuestion& q, bool margins) {
    // Touching cards are worth the same: one of each run is solved.
    const std::vector<int> reps = solver.representatives(q.seatIndex, q.candidates, q.remaining, q.lead);
    CardMask solved = 0;
    for (int r : reps) solved |= CardMask{1} << r;
    std::array<double, rules::kDeckSize> valueOf{};
    auto spread = [&] {
        std::vector<double> values;
        for (int r : reps) values.push_back(valueOf[static_cast<std::size_t>(r)]);
        return values;
    };
    if (q.exact) {
        const std::vector<int> tricks = solver.solveEach(q.remaining, q.seatIndex, q.lead, solved);
        if (solver.aborted()) return {};
        std::size_t i = 0;
        for (CardMask m = solved; m; m &= m - 1, ++i) {
            const int v = tricks[i];
            valueOf[static_cast<std::size_t>(lowestBit(m))] =
                SearchPlayer::outcomeValue(*q.view, q.seatSoFar + (q.seatIndex == 0 ? v : q.tricksLeft - v));
        }
        return spread();
    }
    double best = 0;
    for (CardMask m = solved; m; m &= m - 1) {
        const int c = lowestBit(m);
        const double v = outcomeAfter(solver, q.remaining, q.seatIndex, q.lead, c, q.tricksLeft, q.winNeed, q.drawNeed);
        if (solver.aborted()) return {};
        valueOf[static_cast<std::size_t>(c)] = v;
        best = std::max(best, v);
    }
    if (!margins) return spread();
    for (CardMask m = solved; m; m &= m - 1) {
        const int c = lowestBit(m);
        const double v = valueOf[static_cast<std::size_t>(c)];
        if (v < best) continue;
        double margin = 0;
        if (v == 1.0 && q.winNeed + 1 <= q.tricksLeft)
            margin = outcomeAfter(solver, q.remaining, q.seatIndex, q.lead, c, q.tricksLeft, q.winNeed + 1, q.tricksLeft + 1);
        else if (v == 0.0 && q.drawNeed - 1 > 0)
            margin = outcomeAfter(solver, q.remaining, q.seatIndex, q.lead, c, q.tricksLeft, q.drawNeed - 1, q.tricksLeft + 1);
        if (solver.aborted()) return {};
        valueOf[static_cast<std::size_t>(c)] = v + 0.01 * margin;
    }
    return spread();
}

// Among cards of equal value: the lowest rank (the high cards kept), then an
// open card before a hand card before a closed one (an open card uncovers
// another), then the lower card number, so no tie falls to the card number alone.
bool preferredOnTie(const InformationSet& view, int a, int b) {
    const int ra = view.ownSlot(a).card().rank;
    const int rb = view.ownSlot(b).card().rank;
    if (ra != rb) return ra < rb;
    auto row = [](int n) { return rules::isOpenCard(n) ? 0 : rules::isHandCard(n) ? 1 : 2; };
    if (row(a) != row(b)) return row(a) < row(b);
    return a < b;
}

// A deal as a key: late in a round few deals are left to sample, so the
// same one comes up again and again and is worked out once.
using DealKey = std::array<int, 22>;
DealKey keyOf(const Deal& deal) {
    DealKey k{};
    std::size_t i = 0;
    for (const Deal::Rows& r : deal.rows) {
        k[i++] = static_cast<int>(r.hand);
        for (int c : r.closed) k[i++] = c;
        for (int c : r.open) k[i++] = c;
    }
    return k;
}

// How much longer than a card's budget a decision of this trick may think:
// the first tricks decide most and are the dearest to solve.
double budgetFactor(int trick) { return trick <= 3 ? 6.0 : trick <= 5 ? 2.0 : 1.0; }

}  // namespace

CardChoice SearchPlayer::chooseCard(const InformationSet& view, const SearchOptions& options) {
    const DealSampler sampler(view);
    std::mt19937_64 random = streamFor(view, options.seed);
    std::map<DealKey, double> weighed;
    return chooseCardOver(view, options, [&](Deal& deal, double& weight) {
        if (!sampler.ok()) return false;
        deal = sampler.sample(random);
        weight = 1.0;
        if (options.opponent) {
            const auto [at, fresh] = weighed.try_emplace(keyOf(deal), 0.0);
            if (fresh) at->second = OpponentReading::likelihood(view, deal, options.opponent);
            weight = at->second;
        }
        return true;
    });
}

CardChoice SearchPlayer::chooseCardSeeing(const InformationSet& view, const Deal& actual) {
    SearchOptions once;
    once.samples = 1;
    return chooseCardOver(view, once, [&](Deal& deal, double& weight) {
        deal = actual;
        weight = 1.0;
        return true;
    });
}

CardChoice SearchPlayer::chooseCardOver(const InformationSet& view, const SearchOptions& options,
                                        const std::function<bool(Deal&, double&)>& nextDeal) {
    CardChoice choice;
    choice.candidates = view.legalCards();
    choice.scores.assign(choice.candidates.size(), 0.0);
    if (choice.candidates.empty()) return choice;
    std::sort(choice.candidates.begin(), choice.candidates.end(),
              [&](int a, int b) { return preferredOnTie(view, a, b); });
    choice.cardNumber = choice.candidates.front();
    if (choice.candidates.size() == 1) return choice;
    if (!view.inconsistency().empty()) return choice;

    CardQuestion q;
    q.view = &view;
    q.seatIndex = view.seat() - 1;
    q.lead = cardBit(view.cardToFollow());
    for (int n : choice.candidates) q.candidates |= CardMask{1} << cardBit(view.ownSlot(n).card());
    // Values come in bit order; map that back to the candidates.
    std::vector<std::size_t> slotOfValue;
    for (CardMask m = q.candidates; m; m &= m - 1)
        for (std::size_t i = 0; i < choice.candidates.size(); ++i)
            if (cardBit(view.ownSlot(choice.candidates[i]).card()) == lowestBit(m)) slotOfValue.push_back(i);

    q.remaining = view.unseenCards();
    for (int n = 1; n <= 15; ++n) {
        if (const SlotView v = view.ownSlot(n); v.isShown()) q.remaining |= CardMask{1} << cardBit(v.card());
        if (const SlotView v = view.otherSlot(n); v.isShown()) q.remaining |= CardMask{1} << cardBit(v.card());
    }
    q.tricksLeft = (countCards(q.remaining) + (q.lead >= 0 ? 1 : 0)) / 2;
    q.seatSoFar = view.tricksWon(view.seat());
    // Far from the end only the outcome counts, asked as "does the seat reach
    // the tricks for a win / a draw": much cheaper than the exact count. Near
    // the end the exact count is cheap, and more tricks is the tie-break.
    q.exact = q.tricksLeft <= kExactTricks;
    int winAt = 0;
    int drawAt = 0;
    thresholds(view, winAt, drawAt);
    q.winNeed = winAt - q.seatSoFar;
    q.drawNeed = drawAt - q.seatSoFar;

    SearchOptions timed = options;
    const int trick = kTricks - q.tricksLeft + 1;
    timed.budgetSeconds = options.budgetSeconds * budgetFactor(trick);
    timed.limitSeconds = std::max(options.limitSeconds, 1.25 * timed.budgetSeconds);
    DoubleDummySolver solver;
    solver.setStopFlag(options.stop);
    setDeadline(solver, timed);
    const SampleCounter counter(timed);
    double weights = 0;
    Deal deal;
    double weight = 1.0;
    // Values of deals already solved, with whether margins were asked.
    std::map<DealKey, std::pair<bool, std::vector<double>>> solved;
    while (counter.more(choice.samples) && nextDeal(deal, weight)) {
        const bool margins = choice.samples < kMarginDeals;
        auto [at, fresh] = solved.try_emplace(keyOf(deal));
        if (fresh || at->second.first != margins) {
            solver.setDeal(deal);
            at->second = {margins, cardValues(solver, q, margins)};
        }
        const std::vector<double>& values = at->second.second;
        if (solver.aborted() || values.size() != slotOfValue.size()) break;  // stopped
        for (std::size_t i = 0; i < values.size(); ++i) choice.scores[slotOfValue[i]] += weight * values[i];
        weights += weight;
        ++choice.samples;
    }
    if (choice.samples == 0 || weights <= 0) {
        // Out of time before one deal was solved.
        if (std::find(choice.candidates.begin(), choice.candidates.end(), options.fallbackCard) !=
            choice.candidates.end())
            choice.cardNumber = options.fallbackCard;
        return choice;
    }
    // The candidates are in the order of preference on a tie: the first of
    // the best wins.
    std::size_t best = 0;
    for (std::size_t i = 0; i < choice.scores.size(); ++i) {
        choice.scores[i] /= weights;
        if (choice.scores[i] > choice.scores[best] + 1e-9) best = i;
    }
    choice.cardNumber = choice.candidates[best];
    return choice;
}

namespace {

// Each suit and the automatic choice on one deal; false once stopped.
bool trumpValues(DoubleDummySolver& solver, Deal deal, CardMask remaining, int seatIndex, int winAt, int drawAt,
                 std::array<double, 5>& values) {
    for (int s = 1; s <= 4; ++s) {
        deal.trump = s;
        solver.setDeal(deal);
        values[static_cast<std::size_t>(s)] = outcomeAtStart(solver, remaining, seatIndex, winAt, drawAt);
        if (solver.aborted()) return false;
    }
    values[0] = automaticValue(deal.rows[static_cast<std::size_t>(seatIndex)].open, values);
    return true;
}

// The best suit; the automatic choice only for a real gain over it, not a
// rounding difference.
int bestTrump(const std::array<double, 5>& scores) {
    int suite = 1;
    for (int s = 2; s <= 4; ++s)
        if (scores[static_cast<std::size_t>(s)] > scores[static_cast<std::size_t>(suite)] + 1e-12) suite = s;
    return scores[0] > scores[static_cast<std::size_t>(suite)] + 1e-9 ? 0 : suite;
}

}  // namespace

TrumpChoice SearchPlayer::chooseTrump(const InformationSet& view, const SearchOptions& options) {
    TrumpChoice choice;
    const DealSampler sampler(view);
    if (!sampler.ok()) return choice;
    const int seatIndex = view.seat() - 1;
    int winAt = 0;
    int drawAt = 0;
    thresholds(view, winAt, drawAt);
    DoubleDummySolver solver;
    solver.setStopFlag(options.stop);
    setDeadline(solver, options);
    std::mt19937_64 random = streamFor(view, options.seed);
    const SampleCounter counter(options);
    std::array<double, 5> sums{};
    while (counter.more(choice.samples)) {
        std::array<double, 5> values{};
        if (!trumpValues(solver, sampler.sample(random), sampler.remaining(), seatIndex, winAt, drawAt, values)) break;
        for (std::size_t s = 0; s <= 4; ++s) sums[s] += values[s];
        ++choice.samples;
    }
    if (choice.samples == 0) return choice;
    for (std::size_t s = 0; s <= 4; ++s) choice.scores[s] = sums[s] / choice.samples;
    choice.suite = bestTrump(choice.scores);
    return choice;
}

TrumpChoice SearchPlayer::chooseTrumpSeeing(const InformationSet& view, const Deal& actual) {
    TrumpChoice choice;
    int winAt = 0;
    int drawAt = 0;
    thresholds(view, winAt, drawAt);
    DoubleDummySolver solver;
    if (!trumpValues(solver, actual, actual.cards(), view.seat() - 1, winAt, drawAt, choice.scores)) return choice;
    choice.samples = 1;
    choice.suite = bestTrump(choice.scores);
    return choice;
}

}  // namespace vantor::ai
