// Cost of the deck: building and dealing it on a live dealer, and the bare
// shuffle of the rules.
#include "cards/CardValuesGroup.h"
#include "cards/Dealer.h"
#include "engine/Engine.h"
#include "rules/Deck.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace vantor;

// Times a Dealer component attached to a live engine, and separately the shuffle on a plain array.
// addDealer hands the object to the engine and returns a bare pointer, so the engine must outlive
// its use. Items processed are whole decks or rounds, not cards.
Dealer* addDealer(Engine& engine) {
    auto object = GameObject::create("Dealer");
    object->addComponent<CardValuesGroup>();
    Dealer* dealer = object->addComponent<Dealer>();
    engine.addRoot(std::move(object));
    return dealer;
}

void BM_DealerCreateDeck(benchmark::State& state) {
    Engine engine(EngineOptions{nullptr, 1u});
    Dealer* dealer = addDealer(engine);
    for (auto _ : state) {
        dealer->createDeck();
        benchmark::DoNotOptimize(dealer->deck->cardValues.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DealerCreateDeck);

// A round's whole deal: build the deck, then take all 30 cards.
void BM_DealerCreateAndDealAll(benchmark::State& state) {
    Engine engine(EngineOptions{nullptr, 1u});
    Dealer* dealer = addDealer(engine);
    for (auto _ : state) {
        // Rebuilt in each iteration because the loop below draws 30 cards from it.
        dealer->createDeck();
        for (int i = 0; i < rules::kDeckSize; ++i) benchmark::DoNotOptimize(dealer->DealACard());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DealerCreateAndDealAll);

void BM_SingleCycleShuffle(benchmark::State& state) {
    std::mt19937 random(1);
    auto deck = rules::freshDeckOrder();
    for (auto _ : state) {
        // Each pass shuffles the order left by the last one, so no time goes on resetting the
        // deck. The callback returns 0 to index - 1, and its random draws are part of the measured
        // time.
        rules::singleCycleShuffle(deck, [&](int index) {
            return std::uniform_int_distribution<int>(0, index - 1)(random);
        });
        benchmark::DoNotOptimize(deck.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleCycleShuffle);

}  // namespace
