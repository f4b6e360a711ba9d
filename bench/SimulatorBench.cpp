// Whole games against the computer through the real scenes, headless.
//   SimulatedGames/N: N games a run; games/s, CPU per game (this process's
//     user + system time) and the rate as a ratio of the goal of 200 games/s.
//   SimulatedGamesMemory/N: the resident peak of a run of N games against the
//     peak of a run of 50 games measured just before it in the same process:
//     per extra game (flat means about 0 kB a game) and as a ratio ("x
//     baseline", flat means 1.00); and the CPU a game of the long run as a
//     ratio of the short run's ("CPU x baseline", 1.00 when a game costs the
//     same however long the series has run).
//   SimulatedGamesSettings/N: N games with the settings in memory only (the
//     baseline), then N games on the settings database, in the same process:
//     games/s and CPU per game of both, and the database run as a ratio of
//     the baseline ("x baseline": 1 means the database costs nothing; a rate
//     below 1 or a CPU above 1 is what its reads and commits cost).
// The settings database lives on the temporary folder; on a busy disk its
// commits rather than the CPU set the rate (point TMPDIR at a tmpfs to see
// the CPU's rate).

#include "modes/Simulator.h"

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

vantor::Simulator::Report play(int games, const std::filesystem::path& dir, bool settingsInMemory = false) {
    vantor::Simulator::Options options;
    options.games = games;
    options.seed = 1;
    options.dataDir = dir;
    options.settingsInMemory = settingsInMemory;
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

void SimulatedGamesSettings(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    double memorySeconds = 0, memoryCpu = 0, databaseSeconds = 0, databaseCpu = 0;
    int memoryGames = 0, databaseGames = 0;
    for (auto _ : state) {
        for (const bool inMemory : {true, false}) {
            const auto dir = freshFolder();
            const double cpuBefore = processCpuSeconds();
            const auto report = play(games, dir, inMemory);
            const double cpu = processCpuSeconds() - cpuBefore;
            if (!report.ok()) state.SkipWithError(report.summary().c_str());
            (inMemory ? memorySeconds : databaseSeconds) += report.seconds;
            (inMemory ? memoryCpu : databaseCpu) += cpu;
            (inMemory ? memoryGames : databaseGames) += report.games;
            std::filesystem::remove_all(dir);
        }
    }
    if (memoryGames == 0 || databaseGames == 0 || memorySeconds <= 0 || databaseSeconds <= 0) return;
    const double memoryRate = memoryGames / memorySeconds, databaseRate = databaseGames / databaseSeconds;
    const double memoryMs = memoryCpu * 1000 / memoryGames, databaseMs = databaseCpu * 1000 / databaseGames;
    state.counters["baseline games/s"] = memoryRate;
    state.counters["games/s"] = databaseRate;
    state.counters["games/s x baseline"] = databaseRate / memoryRate;
    state.counters["baseline CPU ms/game"] = memoryMs;
    state.counters["CPU ms/game"] = databaseMs;
    state.counters["CPU x baseline"] = memoryMs > 0 ? databaseMs / memoryMs : 0;
    state.counters["x goal"] = databaseRate / kGoalGamesPerSecond;
    state.SetLabel("time is both runs");
}
BENCHMARK(SimulatedGamesSettings)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void SimulatedGamesMemory(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    constexpr int kBaselineGames = 50;
    for (auto _ : state) {
        const auto dir = freshFolder();
        if (!resetPeak()) state.SkipWithError("cannot reset the resident peak (/proc/self/clear_refs)");
        double cpu = processCpuSeconds();
        play(kBaselineGames, dir);
        const double baselineCpu = (processCpuSeconds() - cpu) / kBaselineGames;
        const long baseline = peakKb();
        resetPeak();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        cpu = processCpuSeconds();
        auto report = play(games, dir);
        const double longCpu = (processCpuSeconds() - cpu) / games;
        const long peak = peakKb();
        if (!report.ok()) state.SkipWithError(report.summary().c_str());
        state.counters["baseline kB"] = static_cast<double>(baseline);
        state.counters["peak kB"] = static_cast<double>(peak);
        state.counters["kB/extra game"] = static_cast<double>(peak - baseline) / (games - kBaselineGames);
        state.counters["x baseline"] = baseline > 0 ? static_cast<double>(peak) / static_cast<double>(baseline) : 0;
        state.counters["CPU ms/game"] = longCpu * 1000;
        state.counters["CPU x baseline"] = baselineCpu > 0 ? longCpu / baselineCpu : 0;
    }
}
BENCHMARK(SimulatedGamesMemory)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
