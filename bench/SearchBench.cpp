// How long a Hard decision takes, from the first lead to the last trick, on
// one core: Hard plays both seats of random deals with its default thinking
// time, and every card decision is timed. The median and the 99th
// percentile are printed as counters (goal: at most 10 ms and under 250 ms),
// with the sampled deals a first-trick decision weighs.

#include "ai/SearchPlayer.h"
#include "ai/TableCut.h"
#include "rules/Deck.h"
#include "rules/TableState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace vantor::ai {
namespace {

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// Whole rounds; the counters hold the decision times of all of them.
void BM_HardDecisionByTime(benchmark::State& state) {
    std::mt19937_64 random(42);
    std::vector<double> ms;
    std::vector<double> firstTrickSamples;
    for (auto _ : state) {
        const auto fresh = rules::freshDeckOrder();
        std::array<CardValue, 30> deck;
        std::copy(fresh.begin(), fresh.end(), deck.begin());
        std::shuffle(deck.begin(), deck.end(), random);
        const int caller = 1 + static_cast<int>(random() % 2);
        rules::TableState t = rules::TableState::inPlay(deck, caller, 1 + static_cast<int>(random() % 4));
        SearchOptions options;  // the game's defaults: by time
        while (t.phase() != rules::TablePhase::Over) {
            options.seed = random();
            const int seat = t.whoseTurn();
            const auto began = std::chrono::steady_clock::now();
            const CardChoice c = SearchPlayer::chooseCard(informationSetOf(t, seat), options);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
            if (t.completedTricks().empty() && c.candidates.size() > 1) firstTrickSamples.push_back(c.samples);
            t.play(seat, c.cardNumber);
        }
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
    state.counters["decisions"] = static_cast<double>(ms.size());
    // Sampled deals a first-trick decision with a choice weighs in its time.
    state.counters["trick1_samples_median"] = percentile(firstTrickSamples, 0.5);
    state.counters["trick1_samples_p10"] = percentile(firstTrickSamples, 0.1);
}
BENCHMARK(BM_HardDecisionByTime)->Iterations(40)->Unit(benchmark::kMillisecond);

// One decision with a fixed number of sampled deals, at the first lead: the
// costliest point of a round.
void BM_HardFirstLeadFixedSamples(benchmark::State& state) {
    std::mt19937_64 random(7);
    const auto fresh = rules::freshDeckOrder();
    std::array<CardValue, 30> deck;
    std::copy(fresh.begin(), fresh.end(), deck.begin());
    std::shuffle(deck.begin(), deck.end(), random);
    const rules::TableState t = rules::TableState::inPlay(deck, 1, 3);
    SearchOptions options;
    options.samples = static_cast<int>(state.range(0));
    for (auto _ : state) {
        options.seed = random();
        benchmark::DoNotOptimize(SearchPlayer::chooseCard(informationSetOf(t, 1), options));
    }
}
BENCHMARK(BM_HardFirstLeadFixedSamples)->Arg(1)->Arg(8)->Arg(40)->Unit(benchmark::kMillisecond);

// The longest single step of a search, the most a page without threads
// holds a frame: the first-trick card decisions (lead and follow) and the
// trump choice of random deals, with the game's default budgets, stepped
// to the end; with an argument, each step pauses its solve after that many
// milliseconds, as the page does. Counters in milliseconds.
void BM_HardLongestStep(benchmark::State& state) {
    std::mt19937_64 random(11);
    const double pauseMs = static_cast<double>(state.range(0));
    std::vector<double> cardSteps;
    std::vector<double> trumpSteps;
    double cardSamples = 0;
    double trumpSamples = 0;
    auto timed = [&](auto& search, std::vector<double>& into) {
        while (!search.done()) {
            const auto began = std::chrono::steady_clock::now();
            StepLimit limit;
            if (pauseMs > 0)
                limit.until = began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double, std::milli>(pauseMs));
            search.step(limit);
            into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        }
    };
    for (auto _ : state) {
        const auto fresh = rules::freshDeckOrder();
        std::array<CardValue, 30> deck;
        std::copy(fresh.begin(), fresh.end(), deck.begin());
        std::shuffle(deck.begin(), deck.end(), random);
        const int caller = 1 + static_cast<int>(random() % 2);
        rules::TableState atTrump = rules::TableState::dealt(deck, caller);
        atTrump.openTrumpChoice();
        SearchOptions options;
        options.seed = random();
        SearchPlayer::TrumpSearch trump(informationSetOf(atTrump, caller), options.forTrump());
        timed(trump, trumpSteps);
        trumpSamples += trump.choice().samples;
        rules::TableState t = rules::TableState::inPlay(deck, caller, 1 + static_cast<int>(random() % 4));
        for (int card = 0; card < 2; ++card) {
            const int seat = t.whoseTurn();
            SearchPlayer::CardSearch search(informationSetOf(t, seat), options);
            timed(search, cardSteps);
            cardSamples += search.choice().samples;
            t.play(seat, search.choice().cardNumber);
        }
    }
    state.counters["card_step_p99_ms"] = percentile(cardSteps, 0.99);
    state.counters["card_step_max_ms"] = percentile(cardSteps, 1.0);
    state.counters["trump_step_p99_ms"] = percentile(trumpSteps, 0.99);
    state.counters["trump_step_max_ms"] = percentile(trumpSteps, 1.0);
    state.counters["steps"] = static_cast<double>(cardSteps.size() + trumpSteps.size());
    // What the pauses cost: the sampled deals weighed in the same budget.
    const double runs = static_cast<double>(state.iterations());
    state.counters["card_samples_mean"] = cardSamples / (2 * runs);
    state.counters["trump_samples_mean"] = trumpSamples / runs;
}
BENCHMARK(BM_HardLongestStep)->Arg(0)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor::ai
