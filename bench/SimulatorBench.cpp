// Whole games against the computer through the real scenes, headless.
//   SimulatedGames/N: N games a run; games/s, CPU per game (this process's
//     user + system time) and the rate as a ratio of the goal of 200 games/s.
//   SimulatedGamesMemory/N: the resident peak of a run of N games above the
//     peak of a run of 50 games measured just before it in the same process,
//     per extra game (flat means about 0 kB a game).
// The settings database lives on the temporary folder; on a busy disk its
// commits rather than the CPU set the rate (point TMPDIR at a tmpfs to see
// the CPU's rate).

#include "shell/Simulator.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr double kGoalGamesPerSecond = 200;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The resident peak in kB since the last resetPeak().
long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

std::filesystem::path freshFolder() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("vantor-simbench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

vantor::Simulator::Report play(int games, const std::filesystem::path& dir) {
    vantor::Simulator::Options options;
    options.games = games;
    options.seed = 1;
    options.dataDir = dir;
    return vantor::Simulator::run(options);
}

void SimulatedGames(benchmark::State& state) {
    const auto dir = freshFolder();
    const int games = static_cast<int>(state.range(0));
    int total = 0;
    double seconds = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        auto report = play(games, dir);
        if (!report.ok()) state.SkipWithError(report.summary().c_str());
        total += report.games;
        seconds += report.seconds;
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    state.counters["games/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["x goal"] = seconds > 0 ? total / seconds / kGoalGamesPerSecond : 0;
    state.counters["CPU ms/game"] = total > 0 ? cpu * 1000 / total : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(SimulatedGames)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void SimulatedGamesMemory(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    constexpr int kBaselineGames = 50;
    for (auto _ : state) {
        const auto dir = freshFolder();
        if (!resetPeak()) state.SkipWithError("cannot reset the resident peak (/proc/self/clear_refs)");
        play(kBaselineGames, dir);
        const long baseline = peakKb();
        resetPeak();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto report = play(games, dir);
        const long peak = peakKb();
        if (!report.ok()) state.SkipWithError(report.summary().c_str());
        state.counters["baseline kB"] = static_cast<double>(baseline);
        state.counters["peak kB"] = static_cast<double>(peak);
        state.counters["kB/extra game"] = static_cast<double>(peak - baseline) / (games - kBaselineGames);
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(SimulatedGamesMemory)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
