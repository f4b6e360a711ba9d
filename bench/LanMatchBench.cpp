// Whole two-device games: a hosting and a joining `vantor --lan ... --games N`
// process on loopback (free ports, the joiner given the host's address), as
// a person would start them.
//   LanMatch/N: N games a run. Reports the wall time a game (set-up
//     included, shared out over the N games; the runs pace their frames, so
//     this is the pacing's figure more than the network's), the payload bytes
//     each way a game (from --net-log, without frame headers or ENet's own),
//     and the median and largest time from the joining machine sending its
//     card (CmdThrowCard) to the host starting that card's flight
//     (RpcAnimateMovePlayer for player 2); both logs read the same monotonic
//     clock.
// Runs only where the vantor program was built next to the benchmarks.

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

void LanMatch(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("vantor-lan-bench-" + std::to_string(getpid()));
    double hostBytes = 0, joinBytes = 0, seconds = 0;
    std::vector<double> latencies;
    int runs = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string port = std::to_string(freeUdpPort());
        const std::string discovery = std::to_string(freeUdpPort());
        const std::string n = std::to_string(games);
        const std::string vantor = VANTOR_PROGRAM;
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
        std::sort(latencies.begin(), latencies.end());
        state.counters["cardMs_median"] = latencies[latencies.size() / 2] * 1000;
        state.counters["cardMs_max"] = latencies.back() * 1000;
        state.counters["cards"] = static_cast<double>(latencies.size());
    }
}

}  // namespace

BENCHMARK(LanMatch)->Arg(3)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

#endif  // VANTOR_PROGRAM
