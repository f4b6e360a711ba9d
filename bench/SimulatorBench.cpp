// Whole games against the computer through the real scenes, headless: how
// many games a second the simulator gets through.

#include "shell/Simulator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

void BM_SimulatedGames(benchmark::State& state) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("vantor-simbench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const int games = static_cast<int>(state.range(0));
    int total = 0;
    for (auto _ : state) {
        vantor::Simulator::Options options;
        options.games = games;
        options.seed = 1;
        options.dataDir = dir;
        auto report = vantor::Simulator::run(options);
        if (!report.ok()) state.SkipWithError(report.summary().c_str());
        total += report.games;
    }
    state.counters["games/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SimulatedGames)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
