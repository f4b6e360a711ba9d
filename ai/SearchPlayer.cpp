#include "ai/SearchPlayer.h"

#include "ai/DealSampler.h"
#include "ai/DoubleDummySolver.h"
#include "rules/PlayRules.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace vantor::ai {

namespace {

constexpr int kTricks = 15;
constexpr int kExactTricks = 6;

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

CardChoice SearchPlayer::chooseCard(const InformationSet& view, const SearchOptions& options) {
    CardChoice choice;
    choice.candidates = view.legalCards();
    choice.scores.assign(choice.candidates.size(), 0.0);
    if (choice.candidates.empty()) return choice;
    choice.cardNumber = choice.candidates.front();
    if (choice.candidates.size() == 1) return choice;
    const DealSampler sampler(view);
    if (!sampler.ok()) return choice;

    const int seatIndex = view.seat() - 1;
    const int lead = cardBit(view.cardToFollow());
    CardMask candidates = 0;
    for (int n : choice.candidates) candidates |= CardMask{1} << cardBit(view.ownSlot(n).card());
    // solveEach answers in bit order; map that back to the card numbers.
    std::vector<std::size_t> slotOfValue;
    for (CardMask m = candidates; m; m &= m - 1)
        for (std::size_t i = 0; i < choice.candidates.size(); ++i)
            if (cardBit(view.ownSlot(choice.candidates[i]).card()) == lowestBit(m)) slotOfValue.push_back(i);

    const int tricksLeft = (countCards(sampler.remaining()) + (lead >= 0 ? 1 : 0)) / 2;
    const int seatSoFar = view.tricksWon(view.seat());
    // Far from the end only the outcome counts, asked as "does the seat reach
    // the tricks for a win / a draw": much cheaper than the exact count. Near
    // the end the exact count is cheap, and more tricks is the tie-break.
    const bool exact = tricksLeft <= kExactTricks;
    int winAt = 0;
    int drawAt = 0;
    thresholds(view, winAt, drawAt);
    DoubleDummySolver solver;
    solver.setStopFlag(options.stop);
    setDeadline(solver, options);
    std::mt19937_64 random = streamFor(view, options.seed);
    const SampleCounter counter(options);
    while (counter.more(choice.samples)) {
        solver.setDeal(sampler.sample(random));
        std::vector<double> values;
        if (exact) {
            const std::vector<int> tricks = solver.solveEach(sampler.remaining(), seatIndex, lead, candidates);
            for (int v : tricks) values.push_back(outcomeValue(view, seatSoFar + (seatIndex == 0 ? v : tricksLeft - v)));
        } else {
            for (CardMask m = candidates; m; m &= m - 1) {
                const int c = lowestBit(m);
                values.push_back(outcomeAfter(solver, sampler.remaining(), seatIndex, lead, c, tricksLeft,
                                         winAt - seatSoFar, drawAt - seatSoFar));
            }
        }
        if (solver.aborted() || values.size() != slotOfValue.size()) break;  // stopped
        for (std::size_t i = 0; i < values.size(); ++i) choice.scores[slotOfValue[i]] += values[i];
        ++choice.samples;
    }
    if (choice.samples == 0) {
        // Out of time before one deal was solved.
        if (std::find(choice.candidates.begin(), choice.candidates.end(), options.fallbackCard) !=
            choice.candidates.end())
            choice.cardNumber = options.fallbackCard;
        return choice;
    }
    std::size_t best = 0;
    for (std::size_t i = 0; i < choice.scores.size(); ++i) {
        choice.scores[i] /= choice.samples;
        if (choice.scores[i] > choice.scores[best] + 1e-12) best = i;
    }
    choice.cardNumber = choice.candidates[best];
    return choice;
}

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
        Deal deal = sampler.sample(random);
        std::array<double, 5> values{};
        bool stopped = false;
        for (int s = 1; s <= 4 && !stopped; ++s) {
            deal.trump = s;
            solver.setDeal(deal);
            values[static_cast<std::size_t>(s)] = outcomeAtStart(solver, sampler.remaining(), seatIndex, winAt, drawAt);
            stopped = solver.aborted();
        }
        if (stopped) break;
        for (int s = 1; s <= 4; ++s) sums[static_cast<std::size_t>(s)] += values[static_cast<std::size_t>(s)];
        sums[0] += automaticValue(deal.rows[static_cast<std::size_t>(seatIndex)].open, values);
        ++choice.samples;
    }
    if (choice.samples == 0) return choice;
    for (int s = 0; s <= 4; ++s) choice.scores[static_cast<std::size_t>(s)] = sums[static_cast<std::size_t>(s)] / choice.samples;

    choice.suite = 1;
    for (int s = 2; s <= 4; ++s)
        if (choice.scores[static_cast<std::size_t>(s)] > choice.scores[static_cast<std::size_t>(choice.suite)] + 1e-12)
            choice.suite = s;
    // Only a real gain over the best suit leaves the trump to the open row,
    // not a rounding difference.
    if (choice.scores[0] > choice.scores[static_cast<std::size_t>(choice.suite)] + 1e-9) choice.suite = 0;
    return choice;
}

}  // namespace vantor::ai
