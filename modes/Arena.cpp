/*
 * Plays whole rounds between two computer contestants and gathers wins, draws, losses and decision
 * times. run hands out deal numbers to its worker threads; each deal is seeded by its number and
 * played twice through playRound with the seats swapped. playRound drives a rules::TableState from
 * trump choice to the last card and records results by seat, which run translates back to
 * contestants while holding a mutex. contestant and parsePair turn names into the contestants to
 * play, and Side turns the gathered figures into printable lines.
 */
#include "modes/Arena.h"

#include "ai/TableCut.h"
#include "ai/TrumpEvaluation.h"
#include "engine/MersenneRandomSource.h"
#include "match/AutomaticTrump.h"
#include "match/LevelPlayer.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace vantor {

namespace {

// Arrays are indexed by seat - 1, not by contestant: the same contestant is index 0 in one game of
// a deal and index 1 in the other.
struct RoundOutcome {
    int winner = 0;  // seat 1 or 2, 0 drawn
    std::array<std::vector<double>, 2> ms;  // per seat
    std::array<std::array<std::vector<double>, 15>, 2> msByTrick;
    std::array<std::vector<double>, 2> trumpMs;
    int illegal = 0;
};

// Draws from 0 to below - 1, both included, so below must be at least 1.
int pick(std::mt19937_64& random, int below) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, below - 1)(random));
}

// seats[0] plays seat 1 and seats[1] seat 2; caller is 1 or 2. random serves the contestants that
// play at random, slips the level players and the automatic trump. Both generators are moved on by
// the game, so the order of calls matters for repeating a result.
RoundOutcome playRound(const std::array<CardValue, 30>& deck, int caller, const std::array<Arena::Contestant, 2>& seats,
                       const ai::SearchOptions& hard, std::mt19937_64& random, MersenneRandomSource& slips) {
    RoundOutcome out;
    rules::TableState t = rules::TableState::dealt(deck, caller);
    t.openTrumpChoice();
    const Arena::Contestant& callerSide = seats[static_cast<std::size_t>(caller - 1)];
    int trump = 0;
    const auto trumpBegan = std::chrono::steady_clock::now();
    if (callerSide.random) {
        // 0 to 4, where 0 asks for the automatic choice.
        trump = pick(random, 5);
    } else if (callerSide.allSeeing) {
        trump = ai::SearchPlayer::chooseTrumpSeeing(ai::informationSetOf(t, caller), ai::solverInputOf(t).deal).suite;
    } else if (callerSide.learnedTrump) {
        trump = ai::TrumpEvaluation::choose(ai::informationSetOf(t, caller));
    } else {
        // The game's own trump budget, not a card's.
        trump = LevelPlayer::chooseTrump(callerSide.trumpByHand ? ComputerLevel::Normal : callerSide.level,
                                         ai::informationSetOf(t, caller), hard.forTrump());
    }
    out.trumpMs[static_cast<std::size_t>(caller - 1)].push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - trumpBegan).count());
    // A choice outside 1 to 4 is treated as the automatic one: the table is told 0 first, then two
    // places of the caller's open row are drawn and the suit found from those cards is settled.
    // The clock has already stopped, so this is not part of the trump time.
    if (trump < 1 || trump > 4) {
        t.chooseTrump(caller, 0);
        const auto [c1, c2] = AutomaticTrump::drawTwo(slips);
        auto open = [&](int place) { return t.slot(caller, rules::cardNumber(rules::TableRow::Open, place)).card; };
        t.settleAutomaticTrump(AutomaticTrump::suitOf(open(c1), open(c2), slips));
    } else {
        t.chooseTrump(caller, trump);
    }
    t.beginPlay();
    int decision = 0;
    while (t.phase() != rules::TablePhase::Over) {
        const int seat = t.whoseTurn();
        const Arena::Contestant& side = seats[static_cast<std::size_t>(seat - 1)];
        const std::vector<int> legal = t.legalCards(seat);
        const auto began = std::chrono::steady_clock::now();
        int card = 0;
        if (side.random) {
            card = legal[static_cast<std::size_t>(pick(random, static_cast<int>(legal.size())))];
        } else if (side.allSeeing) {
            card = ai::SearchPlayer::chooseCardSeeing(ai::informationSetOf(t, seat), ai::solverInputOf(t).deal).cardNumber;
        } else {
            // A fresh copy for each decision, so the seed and opponent model set here do not leak
            // into the next one, which may be the other seat's.
            ai::SearchOptions o = hard;
            // Gives each searched decision of the game its own repeatable seed: with hard.seed 2
            // the third one gets 2 * 131 + 3 = 265. Random and all-seeing moves do not advance the
            // count.
            o.seed = hard.seed * 131 + static_cast<std::uint64_t>(++decision);
            // The other seat's index: seat 1 gives 1, seat 2 gives 0.
            const Arena::Contestant& opponent = seats[static_cast<std::size_t>(2 - seat)];
            if (side.level == ComputerLevel::Hard && side.readsOpponent && !opponent.random && !opponent.allSeeing)
                o.opponent = LevelPlayer::playModel(opponent.level);
            card = LevelPlayer::chooseCard(side.level, ai::informationSetOf(t, seat), slips, o);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        out.ms[static_cast<std::size_t>(seat - 1)].push_back(ms);
        // Taken before the card is played, so the number of completed tricks is the index of the
        // running one, and both cards of a trick land in the same place. The cap keeps the index
        // inside the 15 entries.
        const std::size_t trick = std::min<std::size_t>(t.completedTricks().size(), 14);
        out.msByTrick[static_cast<std::size_t>(seat - 1)][trick].push_back(ms);
        // A refused card is counted and replaced by the first legal one, so the round can still
        // reach its end and be scored.
        if (!t.mayPlay(seat, card)) {
            ++out.illegal;
            card = legal.front();
        }
        t.play(seat, card);
    }
    out.winner = t.result().winner;
    return out;
}

// Nearest-rank percentile. Takes its own copy because it sorts. Of four values, p 0.5 gives rank
// ceil(2) = 2, the second smallest, and p 0.99 gives ceil(3.96) = 4, the largest. Ranks start at
// 1, so p must be above 0; an empty list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

std::optional<Arena::Contestant> Arena::contestant(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "random") return Contestant{"random", true, ComputerLevel::Normal};
    if (lower == "allseeing") return Contestant{"allseeing", false, ComputerLevel::Hard, true};
    // Plain "hard" has no plus and is left to ComputerLevel::parse below.
    if (lower.rfind("hard+", 0) == 0) {
        Contestant hard{lower, false, ComputerLevel::Hard};
        // at stands on a plus sign, first the one at index 4. In "hard+noreading+normaltrump" the
        // next is at 14, so the part is the 9 characters from 5; the second part ends at the
        // length, 26, because min replaces the npos of a failed find. An empty part, as in
        // "hard+", matches no option and is rejected.
        for (std::size_t at = 4; at < lower.size();) {
            const std::size_t end = std::min(lower.find('+', at + 1), lower.size());
            const std::string_view part = std::string_view(lower).substr(at + 1, end - at - 1);
            if (part == "normaltrump")
                hard.trumpByHand = true;
            else if (part == "learnedtrump")
                hard.learnedTrump = true;
            else if (part == "noreading")
                hard.readsOpponent = false;
            else
                return std::nullopt;
            at = end;
        }
        // One trump rule at a time.
        if (hard.trumpByHand && hard.learnedTrump) return std::nullopt;
        return hard;
    }
    if (auto level = ComputerLevel::parse(lower)) return Contestant{lower, false, *level};
    return std::nullopt;
}

std::optional<std::pair<Arena::Contestant, Arena::Contestant>> Arena::parsePair(std::string_view text) {
    const std::size_t comma = text.find(',');
    // Exactly one comma is accepted; with none or two the whole text is refused.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    auto a = contestant(text.substr(0, comma));
    auto b = contestant(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

std::pair<double, double> Arena::interval(int wins, int n) {
    // Nothing decided says nothing about the rate, so the interval is the full range; this also
    // avoids dividing by zero.
    if (n <= 0) return {0, 1};
    const double z = 1.959963984540054;
    const double p = static_cast<double>(wins) / n;
    const double denom = 1 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / denom;
    // The z terms keep the width above zero even at the extremes: 5 wins of 10 give about 0.24 to
    // 0.76, and 10 of 10 about 0.72 to 1.
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denom;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string Arena::Side::line() const {
    const int rounds = won + drawn + lost;
    // Draws count as rounds but not in the rate or its interval: 6 won, 2 drawn and 4 lost are 12
    // rounds with a win rate of 60%.
    const int decided = won + lost;
    const double rate = decided > 0 ? 100.0 * won / decided : 0.0;
    const auto [lo, hi] = interval(won, decided);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer,
                  "%s: won %d, drawn %d, lost %d of %d rounds; win rate %.1f%% of decided rounds (95%% interval "
                  "%.1f%%-%.1f%%); decision median %.2f ms, p99 %.2f ms",
                  name.c_str(), won, drawn, lost, rounds, rate, 100 * lo, 100 * hi, percentile(decisionMs, 0.5),
                  percentile(decisionMs, 0.99));
    return buffer;
}

std::string Arena::Side::timesLine() const {
    // Holds one piece at a time and is reused; the name goes straight into the string, so its
    // length does not matter here.
    char buffer[64];
    std::string out = name + " times (median/p99 ms):";
    std::snprintf(buffer, sizeof buffer, " trump %.1f/%.1f", percentile(trumpMs, 0.5), percentile(trumpMs, 0.99));
    out += buffer;
    for (std::size_t k = 0; k < msByTrick.size(); ++k) {
        std::snprintf(buffer, sizeof buffer, "; trick %zu %.1f/%.1f", k + 1, percentile(msByTrick[k], 0.5),
                      percentile(msByTrick[k], 0.99));
        out += buffer;
    }
    return out;
}

Arena::Report Arena::run(const Options& options) {
    Report report;
    report.a.name = options.a.name;
    report.b.name = options.b.name;
    // A contestant may play itself, so the two sides get suffixes to tell their lines apart.
    if (report.a.name == report.b.name) {
        report.a.name += " (first)";
        report.b.name += " (second)";
    }
    std::mutex mutex;
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic increment gives each deal number to one thread. With 0 deals the loop is
        // never entered and the report stays empty.
        for (int deal = next++; deal < options.deals; deal = next++) {
            // Everything of one deal follows from the seed and its number, so
            // the jobs count does not change the result.
            std::seed_seq seq{options.seed, static_cast<std::uint32_t>(deal), 0x5eedu};
            std::mt19937_64 random(seq);
            const auto fresh = rules::freshDeckOrder();
            std::array<CardValue, 30> deck;
            std::copy(fresh.begin(), fresh.end(), deck.begin());
            std::shuffle(deck.begin(), deck.end(), random);
            // Even deals have seat 1 call the trump, odd ones seat 2. The caller's seat is the
            // same in both games of a deal, so after the swap each contestant has called once with
            // the same cards.
            const int caller = 1 + deal % 2;
            ai::SearchOptions hard = ai::SearchOptions::byTime(options.thinkMs / 1000.0);
            hard.samples = options.samples;
            // The order of the draws from random is part of the result: shuffle, search seed,
            // slips seed, then the moves of both games. Reordering them changes what a given seed
            // plays.
            hard.seed = random();
            MersenneRandomSource slips(static_cast<std::uint32_t>(random()));
            // A in the computer's seat, then in the person's.
            const RoundOutcome first = playRound(deck, caller, {options.a, options.b}, hard, random, slips);
            const RoundOutcome second = playRound(deck, caller, {options.b, options.a}, hard, random, slips);
            // Taken after both games, so threads wait for each other only while merging. Deals may
            // arrive in any order; the sums do not depend on it, and percentile sorts the times.
            std::lock_guard lock(mutex);
            auto count = [](Side& side, int winner, int seat) {
                if (winner == 0)
                    ++side.drawn;
                else if (winner == seat)
                    ++side.won;
                else
                    ++side.lost;
            };
            count(report.a, first.winner, 1);
            count(report.b, first.winner, 2);
            // Seats are swapped in the second game: A's results are now under seat 2 and B's under
            // seat 1, here and in the times below.
            count(report.a, second.winner, 2);
            count(report.b, second.winner, 1);
            auto add = [](std::vector<double>& to, const std::vector<double>& from) {
                to.insert(to.end(), from.begin(), from.end());
            };
            add(report.a.decisionMs, first.ms[0]);
            add(report.b.decisionMs, first.ms[1]);
            add(report.b.decisionMs, second.ms[0]);
            add(report.a.decisionMs, second.ms[1]);
            for (std::size_t k = 0; k < 15; ++k) {
                add(report.a.msByTrick[k], first.msByTrick[0][k]);
                add(report.b.msByTrick[k], first.msByTrick[1][k]);
                add(report.b.msByTrick[k], second.msByTrick[0][k]);
                add(report.a.msByTrick[k], second.msByTrick[1][k]);
            }
            add(report.a.trumpMs, first.trumpMs[0]);
            add(report.b.trumpMs, first.trumpMs[1]);
            add(report.b.trumpMs, second.trumpMs[0]);
            add(report.a.trumpMs, second.trumpMs[1]);
            report.illegal += first.illegal + second.illegal;
        }
    };
    const int jobs = std::clamp(options.jobs, 1, 64);
    std::vector<std::thread> threads;
    // Starts one thread fewer than jobs, as the calling thread works too. All must be joined
    // before returning, because the worker holds references to the local report, mutex and
    // counter.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    return report;
}

}  // namespace vantor
