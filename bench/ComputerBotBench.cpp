// How long the computer takes to choose a card. States are mid-game tables:
// random deals played for a random number of tricks, the computer choosing its
// own cards and the person playing random legal ones, with the bot told
// everything through its bookkeeping calls as the table would tell it.

#include "match/BotBriefing.h"
#include "match/BotHost.h"
#include "match/ComputerBot.h"
#include "rules/Deck.h"
#include "rules/PlayRules.h"
#include "rules/TableState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace vantor {
namespace {

// Builds one table for each seed from 1 to 2048 and times the bot's myTurn on them. makeState
// keeps its own record of both sides in two Seats, plays some tricks, and tells the bot of each
// deal, play and turned-up card. The bot answers through its host, which just stores the chosen
// card number in lastPlay. The tables are built once, on first use, and both benchmarks share
// them; neither applies the chosen card to the table, so the Seats' cards are never needed again.
class BenchHost : public BotHost {
public:
    int trump = 1;
    int lastPlay = 0;
    int trumpSuite() const override { return trump; }
    void setTrumpSuite(int suite) override { trump = suite; }
    void onClickComputerCards(int cardNumber) override { lastPlay = cardNumber; }
    void checkSelectedTrump() override {}
};

struct Table {
    // Both are on the heap because the bot is given the host's address, which must stay the same
    // when a Table is moved into the vector. Declared first, the host is destroyed after the bot.
    std::unique_ptr<BenchHost> host = std::make_unique<BenchHost>();
    std::unique_ptr<ComputerBot> bot = std::make_unique<ComputerBot>();
    bool second = false;  // the person has played to the trick
};

Table makeState(std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto below = [&rng](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng); };
    auto deck = rules::freshDeckOrder();
    rules::singleCycleShuffle(std::span<CardValue>(deck), below);

    Table state;
    ComputerBot& bot = *state.bot;
    bot.setHost(state.host.get());
    state.host->trump = 1 + below(4);
    const int caller = 1 + below(2);
    rules::TableState t = rules::TableState::inPlay(deck, caller, state.host->trump);
    BotBriefing::dealtTable(bot, t);

    // The person plays random legal cards, the computer its own choices.
    auto play = [&](int p) {
        int n = 0;
        if (p == 2) {
            const std::vector<int> legal = t.legalCards(2);
            n = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
        } else {
            state.host->lastPlay = 0;
            bot.myTurn(!t.leading());
            n = state.host->lastPlay;
            if (!t.mayPlay(1, n)) {
                std::fprintf(stderr, "state %u: the computer chose card %d, which it may not play\n", seed, n);
                std::abort();
            }
        }
        const CardValue v = t.slot(p, n).card;
        const rules::PlayOutcome out = t.play(p, n);
        BotBriefing::played(bot, t, p, v, out);
        if (out.trickComplete) BotBriefing::trickOver(bot, t.completedTricks().back());
    };

    const int tricks = below(14);  // leaves 1 to 15 cards each
    while (t.tricksPlayed() < tricks) play(t.whoseTurn());
    if (t.whoseTurn() == 2) {
        play(2);
        state.second = true;
    }
    return state;
}

std::vector<Table>& states() {
    static std::vector<Table> s = [] {
        std::vector<Table> v;
        for (std::uint32_t seed = 1; seed <= 2048; ++seed) v.push_back(makeState(seed));
        return v;
    }();
    return s;
}

// One decision per iteration, cycling through the states. Besides the mean
// the benchmark reports, each decision is timed on its own for a median.
void BM_ComputerChoice(benchmark::State& state) {
    auto& tables = states();
    std::vector<double> ns;
    ns.reserve(1 << 20);
    std::size_t i = 0;
    for (auto _ : state) {
        Table& t = tables[i++ % tables.size()];
        const auto begin = std::chrono::steady_clock::now();
        t.bot->myTurn(t.second);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(t.host->lastPlay);
        // Stops storing at the reserved capacity, so the vector never reallocates during the run;
        // later decisions still count towards the mean.
        if (ns.size() < ns.capacity()) ns.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
    }
    if (!ns.empty()) {
        // Sorts only as far as needed to place one element: of 1000 samples, index 500 is the
        // median and index 990 the 99th percentile.
        auto mid = ns.begin() + static_cast<std::ptrdiff_t>(ns.size() / 2);
        std::nth_element(ns.begin(), mid, ns.end());
        state.counters["median_ns"] = *mid;
        auto p99 = ns.begin() + static_cast<std::ptrdiff_t>(ns.size() * 99 / 100);
        std::nth_element(ns.begin(), p99, ns.end());
        state.counters["p99_ns"] = *p99;
    }
    state.counters["states"] = static_cast<double>(tables.size());
}
BENCHMARK(BM_ComputerChoice);

// The two kinds of decision separately.
void BM_ComputerChoiceByKind(benchmark::State& state) {
    const bool second = state.range(0) != 0;
    std::vector<Table*> tables;
    for (auto& t : states())
        if (t.second == second) tables.push_back(&t);
    std::size_t i = 0;
    for (auto _ : state) {
        Table& t = *tables[i++ % tables.size()];
        t.bot->myTurn(t.second);
        benchmark::DoNotOptimize(t.host->lastPlay);
    }
    state.SetLabel(second ? "follow" : "lead");
}
BENCHMARK(BM_ComputerChoiceByKind)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vantor
