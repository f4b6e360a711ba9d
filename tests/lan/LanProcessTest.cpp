// Two real processes on loopback: `vantor --lan host` and `vantor --lan join`,
// each with its own data folder and stored profile, on free ports.

#include "engine/DataFolder.h"
#include "engine/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <csignal>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A port the system says is free now (UDP, as ENet and the discovery use).
std::uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Profile {
    std::string name;
    int picture, coins, matches, wins, wonCoins;
};

class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) : out_(out), err_(err) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all{VANTOR_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        started_ = ::posix_spawn(&pid_, VANTOR_BINARY, &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Process() {
        if (started_ && !code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code, waiting until the deadline (then killed: nullopt).
    std::optional<int> wait(std::chrono::steady_clock::time_point deadline) {
        if (!started_) return std::nullopt;
        while (!code_) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return code_;
    }
    std::string out() const { return slurp(out_); }
    std::string err() const { return slurp(err_); }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::optional<int> code_;
    fs::path out_, err_;
};

class LanProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("vantor-lan-" + std::to_string(rd()) + std::to_string(::getpid()));
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void store(const std::string& who, const Profile& p) {
        vantor::SqliteSettingsStore s(vantor::DataFolder::settingsDatabase(root_ / who));
        s.setInt("isFirstGameLaunch", 1);
        s.setString("UeserName", p.name);
        s.setInt("DP", p.picture);
        s.setInt("coins", p.coins);
        s.setInt("match", p.matches);
        s.setInt("win", p.wins);
        s.setInt("winCoin", p.wonCoins);
    }
    fs::path root_;
};

// Lines must appear in this order (others may come between).
void expectInOrder(const std::string& log, const std::vector<std::string>& lines, const char* who) {
    std::size_t at = 0;
    for (const std::string& l : lines) {
        const std::size_t found = log.find(l, at);
        ASSERT_NE(found, std::string::npos) << who << " lacks (in order) \"" << l << "\"\n" << log;
        at = found + l.size();
    }
}

TEST_F(LanProcessTest, TwoProcessesFindEachOtherConnectAndSwapProfiles) {
    struct Case {
        const char* name;
        bool byAddress;
    };
    for (const Case c : {Case{"by broadcast", false}, Case{"by address", true}}) {
        SCOPED_TRACE(c.name);
        store("host", {"Ann", 3, 4200, 7, 4, 900});
        store("join", {"Bob", 5, 1300, 2, 1, 150});
        const std::string port = std::to_string(freePort());
        const std::string discovery = std::to_string(freePort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        Process host({"--lan", "host", "--data-dir", (root_ / "host").string(), "--port", port, "--discovery-port",
                      discovery, "--broadcast", "127.255.255.255", "--timeout", "30"},
                     root_ / "host.out", root_ / "host.err");
        std::vector<std::string> joinArgs{"--lan", "join", "--data-dir", (root_ / "join").string(), "--port", port,
                                          "--discovery-port", discovery, "--timeout", "30"};
        if (c.byAddress) joinArgs.insert(joinArgs.end(), {"--address", "127.0.0.1"});
        Process join(joinArgs, root_ / "join.out", root_ / "join.err");
        const auto joinCode = join.wait(deadline);
        const auto hostCode = host.wait(deadline);
        ASSERT_EQ(joinCode, std::optional<int>(0)) << join.err();
        ASSERT_EQ(hostCode, std::optional<int>(0)) << host.err();
        EXPECT_NE(host.out().find("lan: set-up reached"), std::string::npos);
        EXPECT_NE(join.out().find("lan: set-up reached"), std::string::npos);
        expectInOrder(host.err(),
                      {"broadcast from: Server", "First Player Has been Joined", "Second Player Is Joined Now",
                       "calling RpcSetup", "Setting Up Game",
                       "lan: player 1 \"Ann\"; opponent player 2 \"Bob\", picture 5, 1300 coins"},
                      "host");
        std::vector<std::string> joinLines;
        if (!c.byAddress)
            joinLines = {"broadcast from: client", "Received broadcast from: 127.0.0.1 with the data: VANTOR 1 " + port};
        joinLines.insert(joinLines.end(), {"connected to 127.0.0.1:" + port, "Setting Up Game",
                                           "lan: player 2 \"Bob\"; opponent player 1 \"Ann\", picture 3, 4200 coins"});
        expectInOrder(join.err(), joinLines, "join");
    }
}

TEST_F(LanProcessTest, NobodyToJoinTimesOutSayingWhere) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Process join({"--lan", "join", "--data-dir", (root_ / "join").string(), "--discovery-port",
                  std::to_string(freePort()), "--timeout", "1"},
                 root_ / "join.out", root_ / "join.err");
    EXPECT_EQ(join.wait(deadline), std::optional<int>(1));
    EXPECT_NE(join.err().find("lan: timed out after 1 s: looking for a host"), std::string::npos) << join.err();
}

TEST_F(LanProcessTest, BadValuesExitTwoNamingTheOption) {
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--lan", "serve"}, "--lan"},
        {{"--lan", "join", "--port", "70000"}, "--port"},
        {{"--lan", "join", "--discovery-port", "x"}, "--discovery-port"},
        {{"--lan", "join", "--address", "not-an-address"}, "--address"},
        {{"--lan", "host", "--broadcast", "1.2.3"}, "--broadcast"},
        {{"--lan", "join", "--timeout", "-3"}, "--timeout"},
        {{"--port", "7777"}, "--port"},
    };
    for (const auto& c : cases) {
        Process p(c.args, root_ / "bad.out", root_ / "bad.err");
        EXPECT_EQ(p.wait(std::chrono::steady_clock::now() + std::chrono::seconds(20)), std::optional<int>(2));
        EXPECT_NE(p.err().find(c.named), std::string::npos) << p.err();
    }
}


// One machine's records of a game, as the other machine would write them:
// players swapped, its own coins left out.
std::vector<std::string> recordAsOtherSees(const fs::path& file, bool swap) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) {
            out.push_back("unreadable: " + line);
            continue;
        }
        e.erase("coinsBefore");
        e.erase("coinsAfter");
        if (swap) {
            for (const char* k : {"player", "winner", "trumpCaller", "result"})
                if (e.contains(k) && (e[k] == 1 || e[k] == 2)) e[k] = 3 - e[k].get<int>();
            for (auto [a, b] : {std::pair{"playerOneTricks", "playerTwoTricks"},
                                std::pair{"playerOneScore", "playerTwoScore"}})
                if (e.contains(a)) std::swap(e[a], e[b]);
        }
        out.push_back(e.dump());
    }
    return out;
}

int storedInt(const fs::path& dataDir, const char* key) {
    vantor::SqliteSettingsStore s(vantor::DataFolder::settingsDatabase(dataDir));
    return s.getInt(key);
}

TEST_F(LanProcessTest, WholeGamesAgreeOnBothMachinesAndTheCoinsAddUp) {
    // A few games here; VANTOR_LAN_GAMES=200 for the long run.
    const char* env = std::getenv("VANTOR_LAN_GAMES");
    const int games = env ? std::max(1, std::atoi(env)) : 4;
    const std::string port = std::to_string(freePort());
    const std::string discovery = std::to_string(freePort());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 + 3 * games);
    const std::string timeout = std::to_string(25 + 3 * games);
    Process host({"--lan", "host", "--games", std::to_string(games), "--seed", "3", "--data-dir",
                  (root_ / "host").string(), "--record", (root_ / "host-records").string(), "--port", port,
                  "--discovery-port", discovery, "--broadcast", "127.255.255.255", "--timeout", timeout},
                 root_ / "host.out", root_ / "host.err");
    Process join({"--lan", "join", "--games", std::to_string(games), "--data-dir", (root_ / "join").string(),
                  "--record", (root_ / "join-records").string(), "--port", port, "--discovery-port", discovery,
                  "--timeout", timeout},
                 root_ / "join.out", root_ / "join.err");
    ASSERT_EQ(join.wait(deadline), std::optional<int>(0)) << join.err();
    ASSERT_EQ(host.wait(deadline), std::optional<int>(0)) << host.err();
    const std::string prefix = "lan: " + std::to_string(games) + " games, host won ";
    const std::string hostLine = host.out().substr(host.out().find(prefix));
    EXPECT_NE(hostLine.find("; coin check ok"), std::string::npos) << host.out();
    // Both tell the same story of the match.
    EXPECT_EQ(join.out().substr(join.out().find(prefix)), hostLine);
    for (int g = 1; g <= games; ++g) {
        char name[32];
        std::snprintf(name, sizeof name, "game-%05d.jsonl", g);
        SCOPED_TRACE(name);
        const auto h = recordAsOtherSees(root_ / "host-records" / name, true);
        const auto j = recordAsOtherSees(root_ / "join-records" / name, false);
        EXPECT_EQ(h, j);
    }
    // The stored profile counts every game on both machines.
    EXPECT_EQ(storedInt(root_ / "host", "match"), games);
    EXPECT_EQ(storedInt(root_ / "join", "match"), games);
}

TEST_F(LanProcessTest, APeerKilledMidGameLeavesTheOtherWithItsBetBackAndNothingElse) {
    for (const bool killHost : {false, true}) {
        SCOPED_TRACE(killHost ? "host killed" : "joining machine killed");
        const std::string who = killHost ? "join" : "host";
        fs::remove_all(root_ / "host-records");
        fs::remove_all(root_ / "join-records");
        fs::remove_all(root_ / "host");
        fs::remove_all(root_ / "join");
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
        const std::string port = std::to_string(freePort());
        const std::string discovery = std::to_string(freePort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        auto host = std::make_unique<Process>(
            std::vector<std::string>{"--lan", "host", "--games", "100", "--seed", "4", "--data-dir",
                                     (root_ / "host").string(), "--record", (root_ / "host-records").string(),
                                     "--port", port, "--discovery-port", discovery, "--broadcast",
                                     "127.255.255.255", "--timeout", "80"},
            root_ / "host.out", root_ / "host.err");
        auto join = std::make_unique<Process>(
            std::vector<std::string>{"--lan", "join", "--games", "100", "--data-dir", (root_ / "join").string(),
                                     "--record", (root_ / "join-records").string(), "--port", port,
                                     "--discovery-port", discovery, "--timeout", "80"},
            root_ / "join.out", root_ / "join.err");
        // Mid-game: the second game's record has begun on the survivor.
        const fs::path second = root_ / (who + "-records") / "game-00002.jsonl";
        while (std::chrono::steady_clock::now() < deadline && !(fs::exists(second) && fs::file_size(second) > 2000))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(second));
        (killHost ? host : join).reset();  // SIGKILL
        Process& survivor = killHost ? *join : *host;
        EXPECT_EQ(survivor.wait(deadline), std::optional<int>(1)) << survivor.err();
        EXPECT_NE(survivor.err().find("the bet of 500 is returned"), std::string::npos) << survivor.err();
        // What is stored is the first game's end: its coins, one match.
        const auto first = recordAsOtherSees(root_ / (who + "-records") / "game-00001.jsonl", false);
        std::ifstream in(root_ / (who + "-records") / "game-00001.jsonl");
        std::string line, last;
        while (std::getline(in, line)) last = line;
        const int coinsAfterFirst = nlohmann::json::parse(last)["coinsAfter"].get<int>();
        EXPECT_EQ(storedInt(root_ / who, "coins"), coinsAfterFirst);
        EXPECT_EQ(storedInt(root_ / who, "match"), 1);
    }
}

}  // namespace
