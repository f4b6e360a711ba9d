// Whole two-device games: a hosting and a joining `vantor --lan ... --games N`
// process on loopback (free ports, the joiner given the host's address), as
// a person would start them.
//   LanMatch/N: N games a run. Reports the wall time a game (set-up
//     included, shared out over the N games; the runs pace their frames, so
//     this is the pacing's figure more than the network's), the payload bytes
//     each way a game (from --net-log, without frame headers or ENet's own),
//     and the median and largest time from the joining machine sending its
//     card (CmdThrowCard) to the host starting that card's flight
//     (RpcAnimateMovePlayer for player 2), and the median and p99 of every
//     message from the host to its arrival on the joining machine; both logs
//     read the same monotonic clock. The second argument puts both data
//     folders on a memory-backed file system (/dev/shm) instead of the
//     temporary folder's disk; the run on disk then prints its p99 against
//     that one's ("msgP99 x memory"): a commit that stalled the frame loop
//     would show there.
// Runs only where the vantor program was built next to the benchmarks
// (BENCH_PROGRAM=path runs another build instead).

#ifdef VANTOR_PROGRAM

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int freeUdpPort() {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (out.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<nlohmann::json> readLog(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) lines.push_back(std::move(j));
    }
    return lines;
}

double sentBytes(const std::vector<nlohmann::json>& log) {
    double bytes = 0;
    for (const auto& l : log)
        if (l.value("dir", "") == "send") bytes += l.value("bytes", 0.0);
    return bytes;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Each message the host sent to the joining machine against its arrival
// there: one reliable ordered channel, so the n-th sent is the n-th received.
void messageDelays(const std::vector<nlohmann::json>& hostLog, const std::vector<nlohmann::json>& joinLog,
                   std::vector<double>& delays) {
    std::vector<double> sent, received;
    for (const auto& h : hostLog)
        if (h.value("dir", "") == "send") sent.push_back(h.value("time", 0.0));
    for (const auto& j : joinLog)
        if (j.value("dir", "") == "recv") received.push_back(j.value("time", 0.0));
    for (std::size_t i = 0; i < std::min(sent.size(), received.size()); ++i) delays.push_back(received[i] - sent[i]);
}

double g_memoryP99 = 0;  // of the run on a memory-backed folder, when it came first

void LanMatch(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const bool inMemory = state.range(1) != 0;
    const fs::path base = inMemory ? fs::path("/dev/shm") : fs::temp_directory_path();
    if (inMemory && !fs::is_directory(base)) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    const fs::path dir = base / ("vantor-lan-bench-" + std::to_string(getpid()));
    double hostBytes = 0, joinBytes = 0, seconds = 0;
    std::vector<double> latencies;
    std::vector<double> delays;
    int runs = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string port = std::to_string(freeUdpPort());
        const std::string discovery = std::to_string(freeUdpPort());
        const std::string n = std::to_string(games);
        // BENCH_PROGRAM=path measures another build (the previous commit's, say).
        const char* other = std::getenv("BENCH_PROGRAM");
        const std::string vantor = other != nullptr && *other != '\0' ? other : VANTOR_PROGRAM;
        const auto began = std::chrono::steady_clock::now();
        const pid_t host = spawn({vantor, "--lan", "host", "--games", n, "--seed", std::to_string(runs + 1), "--port",
                                  port, "--discovery-port", discovery, "--broadcast", "127.255.255.255", "--data-dir",
                                  (dir / "h").string(), "--net-log", (dir / "h.log").string(), "--timeout", "120"},
                                 dir / "h.out");
        const pid_t join = spawn({vantor, "--lan", "join", "--games", n, "--port", port, "--discovery-port", discovery,
                                  "--address", "127.0.0.1", "--data-dir", (dir / "j").string(), "--net-log",
                                  (dir / "j.log").string(), "--timeout", "120"},
                                 dir / "j.out");
        const int joinCode = waitFor(join);
        const int hostCode = waitFor(host);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (hostCode != 0 || joinCode != 0) {
            state.SkipWithError("a --lan process failed (see its output in the temporary folder)");
            return;
        }
        state.PauseTiming();
        const auto hostLog = readLog(dir / "h.log");
        const auto joinLog = readLog(dir / "j.log");
        messageDelays(hostLog, joinLog, delays);
        hostBytes += sentBytes(hostLog);
        joinBytes += sentBytes(joinLog);
        for (const auto& j : joinLog) {
            if (j.value("dir", "") != "send" || j.value("name", "") != "CmdThrowCard") continue;
            const double t = j.value("time", 0.0);
            for (const auto& h : hostLog) {
                if (h.value("dir", "") == "send" && h.value("name", "") == "RpcAnimateMovePlayer" &&
                    h.value("time", 0.0) >= t && h.contains("args") && h["args"].value("pid", 0) == 2) {
                    latencies.push_back(h.value("time", 0.0) - t);
                    break;
                }
            }
        }
        state.ResumeTiming();
        ++runs;
    }
    fs::remove_all(dir);
    const double gamesPlayed = static_cast<double>(runs) * games;
    state.counters["s/game"] = seconds / gamesPlayed;
    state.counters["hostB/game"] = hostBytes / gamesPlayed;
    state.counters["joinB/game"] = joinBytes / gamesPlayed;
    if (!latencies.empty()) {
        state.counters["cardMs_median"] = percentile(latencies, 0.5) * 1000;
        state.counters["cardMs_p99"] = percentile(latencies, 0.99) * 1000;
        state.counters["cardMs_max"] = *std::max_element(latencies.begin(), latencies.end()) * 1000;
        state.counters["cards"] = static_cast<double>(latencies.size());
    }
    if (!delays.empty()) {
        const double p99 = percentile(delays, 0.99) * 1000;
        state.counters["msgMs_median"] = percentile(delays, 0.5) * 1000;
        state.counters["msgMs_p99"] = p99;
        state.counters["msgMs_max"] = *std::max_element(delays.begin(), delays.end()) * 1000;
        if (inMemory)
            g_memoryP99 = p99;
        else if (g_memoryP99 > 0)
            state.counters["msgP99 x memory"] = p99 / g_memoryP99;
    }
}

}  // namespace

// The memory-backed run first, so the run on disk has its figure to compare.
BENCHMARK(LanMatch)
    ->ArgNames({"games", "memory"})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

#endif  // VANTOR_PROGRAM
