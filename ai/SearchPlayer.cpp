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
#include <utility>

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

// Whether a search samples another deal: up to a fixed count, or until the
// budget is spent (in the search's own time).
bool wantsMore(const SearchOptions& o, int done, double spent) {
    if (o.stop && o.stop->load(std::memory_order_relaxed) && done > 0) return false;
    if (o.samples > 0) return done < o.samples;
    if (done >= o.maxSamples) return false;
    if (done < o.minSamples) return true;
    return spent < o.budgetSeconds;
}

// Adds a step's time to spent on leaving the step, however it leaves.
class StepClock {
public:
    explicit StepClock(double& spent) : spent_(spent), began_(std::chrono::steady_clock::now()) {}
    ~StepClock() { spent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count(); }
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

private:
    double& spent_;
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

// The clock's deadline for a search by time, what is left of its limit
// after the time already spent; none with a fixed sample count, which must
// give the same answer on any machine.
void setDeadline(DoubleDummySolver& solver, const SearchOptions& options, double spent) {
    if (options.samples != 0) return;
    solver.setDeadline(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(options.limitSeconds - spent)));
}

// A solve paused this often gives up pausing and runs to its end: so a
// search goes on even where the table cannot hold what one pause learnt.
constexpr int kMostPauses = 24;

void setPause(DoubleDummySolver& solver, const StepLimit& limit, int pauses) {
    if (pauses >= kMostPauses)
        solver.setPause(std::nullopt);
    else
        solver.setPause(limit.until, limit.nodes);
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

// Each suit's value on one deal with that suit trump, the seat leading.
double trumpValue(DoubleDummySolver& solver, Deal deal, int suite, CardMask remaining, int seatIndex, int winAt,
                  int drawAt) {
    deal.trump = suite;
    solver.setDeal(deal);
    return outcomeAtStart(solver, remaining, seatIndex, winAt, drawAt);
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

CardChoice SearchPlayer::chooseCard(const InformationSet& view, const SearchOptions& options) {
    CardSearch search(view, options);
    while (!search.done()) search.step();
    return search.choice();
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
    CardSearch search(view, options, nextDeal);
    while (!search.done()) search.step();
    return search.choice();
}

SearchPlayer::CardSearch::CardSearch(const InformationSet& view, const SearchOptions& options)
    : view_(view), options_(options), random_(streamFor(view, options.seed)) {
    sampler_.emplace(view_);
    nextDeal_ = [this](Deal& deal, double& weight) {
        if (!sampler_->ok()) return false;
        deal = sampler_->sample(random_);
        weight = 1.0;
        if (options_.opponent) {
            const auto [at, fresh] = weighed_.try_emplace(keyOf(deal), 0.0);
            if (fresh) at->second = OpponentReading::likelihood(view_, deal, options_.opponent);
            weight = at->second;
        }
        return true;
    };
    begin();
}

SearchPlayer::CardSearch::CardSearch(const InformationSet& view, const SearchOptions& options, DealSource nextDeal)
    : view_(view), options_(options), nextDeal_(std::move(nextDeal)) {
    begin();
}

void SearchPlayer::CardSearch::begin() {
    const InformationSet& view = view_;
    CardChoice& choice = choice_;
    choice.candidates = view.legalCards();
    choice.scores.assign(choice.candidates.size(), 0.0);
    done_ = true;
    if (choice.candidates.empty()) return;
    std::sort(choice.candidates.begin(), choice.candidates.end(),
              [&](int a, int b) { return preferredOnTie(view, a, b); });
    choice.cardNumber = choice.candidates.front();
    if (choice.candidates.size() == 1) return;
    if (!view.inconsistency().empty()) return;
    done_ = false;

    Question& q = q_;
    q.view = &view;
    q.seatIndex = view.seat() - 1;
    q.lead = cardBit(view.cardToFollow());
    for (int n : choice.candidates) q.candidates |= CardMask{1} << cardBit(view.ownSlot(n).card());
    for (CardMask m = q.candidates; m; m &= m - 1)
        for (std::size_t i = 0; i < choice.candidates.size(); ++i)
            if (cardBit(view.ownSlot(choice.candidates[i]).card()) == lowestBit(m)) slotOfValue_.push_back(i);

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

    const int trick = kTricks - q.tricksLeft + 1;
    options_.budgetSeconds *= budgetFactor(trick);
    options_.limitSeconds = std::max(options_.limitSeconds, 1.25 * options_.budgetSeconds);
    solver_ = std::make_unique<DoubleDummySolver>();
    solver_->setStopFlag(options_.stop);
}

void SearchPlayer::CardSearch::step(const StepLimit& limit) {
    if (done_) return;
    const StepClock clock(spent_);
    setDeadline(*solver_, options_, spent_);
    setPause(*solver_, limit, pauses_);
    if (!inSample_) {
        startSample();
        if (done_ || !inSample_) return;
    }
    solveNext();
}

// The next deal: its values straight from the deals already solved, or its
// candidates lined up to be solved a step at a time.
void SearchPlayer::CardSearch::startSample() {
    Deal deal;
    if (!wantsMore(options_, choice_.samples, spent_) || !nextDeal_(deal, weight_)) return finish();
    margins_ = choice_.samples < kMarginDeals;
    key_ = keyOf(deal);
    if (const auto at = solved_.find(key_); at != solved_.end() && at->second.first == margins_) {
        return endSample(at->second.second);
    }
    solver_->setDeal(deal);
    // Touching cards are worth the same: one of each run is solved.
    reps_ = solver_->representatives(q_.seatIndex, q_.candidates, q_.remaining, q_.lead);
    toSolve_ = 0;
    for (int r : reps_) toSolve_ |= CardMask{1} << r;
    toWiden_ = 0;
    best_ = 0;
    valueOf_ = {};
    inSample_ = true;
}

// One candidate's value on the deal at hand. Near the end the exact count
// (all candidates at once, cheap there); far from it the outcome, and, with
// margins, a tie-break among the cards of the deal's best outcome: a win by
// one trick more, or a loss one trick short of a draw, counts a little more
// (dear to ask, so not of every deal).
void SearchPlayer::CardSearch::solveNext() {
    DoubleDummySolver& solver = *solver_;
    const Question& q = q_;
    auto spread = [&] {
        std::vector<double> values;
        for (int r : reps_) values.push_back(valueOf_[static_cast<std::size_t>(r)]);
        return values;
    };
    // A paused solve is asked again at the next step; stopped, the search ends.
    auto interrupted = [&] {
        if (solver.paused()) {
            ++pauses_;
            return true;
        }
        pauses_ = 0;
        if (!solver.aborted()) return false;
        endSample({});
        return true;
    };
    if (q.exact) {
        const std::vector<int> tricks = solver.solveEach(q.remaining, q.seatIndex, q.lead, toSolve_);
        if (interrupted()) return;
        std::size_t i = 0;
        for (CardMask m = toSolve_; m; m &= m - 1, ++i) {
            const int v = tricks[i];
            valueOf_[static_cast<std::size_t>(lowestBit(m))] =
                SearchPlayer::outcomeValue(*q.view, q.seatSoFar + (q.seatIndex == 0 ? v : q.tricksLeft - v));
        }
        return endSample(spread());
    }
    if (toSolve_) {
        const int c = lowestBit(toSolve_);
        const double v = outcomeAfter(solver, q.remaining, q.seatIndex, q.lead, c, q.tricksLeft, q.winNeed, q.drawNeed);
        if (interrupted()) return;
        toSolve_ &= toSolve_ - 1;
        valueOf_[static_cast<std::size_t>(c)] = v;
        best_ = std::max(best_, v);
        if (toSolve_) return;
        if (!margins_) return endSample(spread());
        // The margins, once every candidate's outcome is known: only the best ask.
        for (int r : reps_)
            if (valueOf_[static_cast<std::size_t>(r)] >= best_) toWiden_ |= CardMask{1} << r;
        return;
    }
    // Only the best cards whose margin can tell them apart take a solve; the
    // others are passed over within this step.
    while (toWiden_) {
        const int c = lowestBit(toWiden_);
        const double v = valueOf_[static_cast<std::size_t>(c)];
        double margin = 0;
        bool asked = true;
        if (v == 1.0 && q.winNeed + 1 <= q.tricksLeft)
            margin = outcomeAfter(solver, q.remaining, q.seatIndex, q.lead, c, q.tricksLeft, q.winNeed + 1, q.tricksLeft + 1);
        else if (v == 0.0 && q.drawNeed - 1 > 0)
            margin = outcomeAfter(solver, q.remaining, q.seatIndex, q.lead, c, q.tricksLeft, q.drawNeed - 1, q.tricksLeft + 1);
        else
            asked = false;
        if (asked && interrupted()) return;
        toWiden_ &= toWiden_ - 1;
        valueOf_[static_cast<std::size_t>(c)] = v + 0.01 * margin;
        if (asked) break;
    }
    if (!toWiden_) endSample(spread());
}

// The deal's values counted (none: the solver was stopped, and so is the search).
void SearchPlayer::CardSearch::endSample(std::vector<double> values) {
    inSample_ = false;
    if (solver_->aborted() || values.size() != slotOfValue_.size()) return finish();
    for (std::size_t i = 0; i < values.size(); ++i) choice_.scores[slotOfValue_[i]] += weight_ * values[i];
    weights_ += weight_;
    ++choice_.samples;
    solved_[key_] = {margins_, std::move(values)};
}

void SearchPlayer::CardSearch::finish() {
    done_ = true;
    CardChoice& choice = choice_;
    if (choice.samples == 0 || weights_ <= 0) {
        // Out of time before one deal was solved.
        if (std::find(choice.candidates.begin(), choice.candidates.end(), options_.fallbackCard) !=
            choice.candidates.end())
            choice.cardNumber = options_.fallbackCard;
        return;
    }
    // The candidates are in the order of preference on a tie: the first of
    // the best wins.
    std::size_t best = 0;
    for (std::size_t i = 0; i < choice.scores.size(); ++i) {
        choice.scores[i] /= weights_;
        if (choice.scores[i] > choice.scores[best] + 1e-9) best = i;
    }
    choice.cardNumber = choice.candidates[best];
}

TrumpChoice SearchPlayer::chooseTrump(const InformationSet& view, const SearchOptions& options) {
    TrumpSearch search(view, options);
    while (!search.done()) search.step();
    return search.choice();
}

SearchPlayer::TrumpSearch::TrumpSearch(const InformationSet& view, const SearchOptions& options)
    : options_(options), sampler_(view), random_(streamFor(view, options.seed)), seatIndex_(view.seat() - 1) {
    if (!sampler_.ok()) {
        done_ = true;
        return;
    }
    thresholds(view, winAt_, drawAt_);
    solver_ = std::make_unique<DoubleDummySolver>();
    solver_->setStopFlag(options_.stop);
}

void SearchPlayer::TrumpSearch::step(const StepLimit& limit) {
    if (done_) return;
    const StepClock clock(spent_);
    if (suite_ == 0) {
        if (!wantsMore(options_, choice_.samples, spent_)) return finish();
        deal_ = sampler_.sample(random_);
        suite_ = 1;
        suiteSet_ = false;
    }
    setDeadline(*solver_, options_, spent_);
    setPause(*solver_, limit, pauses_);
    if (!suiteSet_) {
        Deal withTrump = deal_;
        withTrump.trump = suite_;
        solver_->setDeal(withTrump);
        suiteSet_ = true;
    }
    const double value = outcomeAtStart(*solver_, sampler_.remaining(), seatIndex_, winAt_, drawAt_);
    if (solver_->paused()) {
        ++pauses_;
        return;
    }
    pauses_ = 0;
    if (solver_->aborted()) return finish();
    values_[static_cast<std::size_t>(suite_)] = value;
    suiteSet_ = false;
    if (++suite_ <= 4) return;
    suite_ = 0;
    values_[0] = automaticValue(deal_.rows[static_cast<std::size_t>(seatIndex_)].open, values_);
    for (std::size_t v = 0; v <= 4; ++v) sums_[v] += values_[v];
    ++choice_.samples;
}

void SearchPlayer::TrumpSearch::finish() {
    done_ = true;
    if (choice_.samples == 0) return;
    for (std::size_t s = 0; s <= 4; ++s) choice_.scores[s] = sums_[s] / choice_.samples;
    choice_.suite = bestTrump(choice_.scores);
}

TrumpChoice SearchPlayer::chooseTrumpSeeing(const InformationSet& view, const Deal& actual) {
    TrumpChoice choice;
    int winAt = 0;
    int drawAt = 0;
    thresholds(view, winAt, drawAt);
    DoubleDummySolver solver;
    const int seatIndex = view.seat() - 1;
    for (int s = 1; s <= 4; ++s) {
        choice.scores[static_cast<std::size_t>(s)] = trumpValue(solver, actual, s, actual.cards(), seatIndex, winAt, drawAt);
        if (solver.aborted()) return choice;
    }
    choice.scores[0] = automaticValue(actual.rows[static_cast<std::size_t>(seatIndex)].open, choice.scores);
    choice.samples = 1;
    choice.suite = bestTrump(choice.scores);
    return choice;
}

}  // namespace vantor::ai
