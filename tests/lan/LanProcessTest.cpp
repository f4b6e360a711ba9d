// Two real processes on loopback: `vantor --lan host` and `vantor --lan join`,
// each with its own data folder and stored profile, on free ports.

#include "cards/Card.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SqliteSettingsStore.h"
#include "match/GameRecord.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "modes/MatchAutoPlayer.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/NetManager.h"
#include "engine/Button.h"
#include "multiplayer/Player.h"
#include "multiplayer/SetupScene.h"
#include "net/NetLimits.h"
#include "net/NetMessage.h"
#include "net/NetRegistry.h"
#include "net/NetWriter.h"
#include "net/Session.h"
#include "profile/UserProfileManager.h"
#include "rules/TableState.h"
#include "scenes/SceneCatalog.h"

#include <enet/enet.h>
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
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

// Runs the built game as child processes, or one child plus a joining machine inside the test, and
// checks that two LAN machines agree. A test prepares data folders, spawns processes on ports from
// freePort(), waits for exit codes, then reads the captured output, the JSON game records and the
// settings database. The in-process joiner runs the real scene frame by frame, with components on
// the game controller that play, buzz or send refused moves. Stored profiles must be written
// before a child starts, and the in-process joiner advances just while its frames are run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A port the system says is free now (UDP, as ENet and the discovery use).
std::uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // sin_port stays 0 here, which makes bind pick an unused port; getsockname below then reads
    // back which one it was. The socket is closed before returning so that a child process can
    // bind the same port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // The kernel gives the port in network byte order; callers put it on command lines as a plain
    // number.
    return ntohs(a.sin_port);
}

// A file that is missing or cannot be opened gives an empty string and no error, so a search in
// the log of a process that never started fails as "line not found".
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Filled by position, so the order of the fields matters: {"Ann", 3, 4200, 7, 4, 900} is picture
// 3, 4200 coins, 7 matches, 4 of them won, and 900 coins won.
struct Profile {
    std::string name;
    int picture, coins, matches, wins, wonCoins;
};

// Owns one child process from spawn to reaping. The child's stdout and stderr go to files, which
// can be read while it still runs. If the object goes away before an exit code was collected, the
// child is killed, so a test that stops at a failed ASSERT leaves no process behind.
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) : out_(out), err_(err) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // O_TRUNC matters because tests that loop over cases reuse the same file names: without
        // it, lines from the previous case could satisfy a search in this one.
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Holds the argument strings for as long as argv points into them. The first entry is the
        // program's own path, as argv[0] is expected to be.
        std::vector<std::string> all{VANTOR_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // By reference on purpose: data() must point into the strings in `all`, not into a loop
        // copy that dies after each turn. For the same reason argv is built once `all` has stopped
        // growing.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn reports failure through its return value, with 0 meaning success. A failed
        // spawn is only remembered here; wait() then gives nullopt, and signal() and the
        // destructor do nothing. Passing environ lets the child inherit the test's environment.
        started_ = ::posix_spawn(&pid_, VANTOR_BINARY, &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Process() {
        // Once code_ is set the child has been reaped and its pid may already belong to another
        // process, so it must not be signalled again. SIGKILL also ends a child that is stopped by
        // SIGSTOP, and the waitpid after it keeps a zombie from staying behind.
        if (started_ && !code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code, waiting until the deadline (then killed: nullopt).
    std::optional<int> wait(std::chrono::steady_clock::time_point deadline) {
        // Without this check waitpid would be called with pid 0, which means any child in the
        // process group.
        if (!started_) return std::nullopt;
        // A code collected by an earlier call is returned at once: a child can be reaped just one
        // time, so later calls rely on the stored value.
        while (!code_) {
            int status = 0;
            // WNOHANG returns 0 while the child is still running, which keeps the deadline check
            // below reachable.
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                // A death by signal is folded into the same number as a shell would do it:
                // SIGKILL, signal 9, gives 137. It can therefore not be mistaken for the codes 0,
                // 1 and 2 that the tests expect.
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                // Under the sanitizers a report may end the process with
                // the very code a test expects; its log tells.
                const std::string log = err();
                // Checked at the moment of reaping, so each child a test waits for to its end is
                // covered without the test asking for it. The reports are looked for in stderr
                // alone.
                for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
                    EXPECT_EQ(log.find(report), std::string::npos) << log;
                break;
            }
            // Running out of time leaves the child alive; the kill happens in the destructor.
            // Callers can therefore wait in short slices, as waitSpoofing does. Since waitpid is
            // tried before this check, a deadline of now() still polls the child once.
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return code_;
    }
    std::string out() const { return slurp(out_); }
    std::string err() const { return slurp(err_); }
    void signal(int sig) const {
        // Nothing is sent after the exit code is known, because the pid may have been given to
        // another process by then.
        if (started_ && !code_) ::kill(pid_, sig);
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    // Empty until wait() has reaped the child. It is also the mark that the pid must no longer be
    // used.
    std::optional<int> code_;
    fs::path out_, err_;
};

// Gives each test its own temporary root with a data folder for the host and one for the joiner.
// Tests add record folders and log files under the same root, so a single removal at the end takes
// them along.
class LanProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // A random number plus the pid, so that test processes running side by side do not share a
        // folder.
        root_ = fs::temp_directory_path() / ("vantor-lan-" + std::to_string(rd()) + std::to_string(::getpid()));
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
    }
    void TearDown() override {
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown; the result is deliberately not looked at.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Must run before the process for `who` is spawned, as that is what puts the profile in place
    // for it. The settings store is local, so it is closed again when this returns. Tests that
    // skip this call start from whatever the program takes for an empty data folder.
    void store(const std::string& who, const Profile& p) {
        vantor::SqliteSettingsStore s(vantor::DataFolder::settingsDatabase(root_ / who));
        s.setInt("isFirstGameLaunch", 1);
        // The key is spelled this way on purpose as far as the tests go: the spawned program
        // reports the name stored under it, so correcting the spelling here alone would lose the
        // name.
        s.setString("UeserName", p.name);
        s.setInt("DP", p.picture);
        s.setInt("coins", p.coins);
        s.setInt("match", p.matches);
        s.setInt("win", p.wins);
        s.setInt("winCoin", p.wonCoins);
    }
    // A host process that plays two games on port, announcing on loopback only.
    std::vector<std::string> twoGameHost(int seed, std::uint16_t port) const {
        // The discovery port is a fresh one that nobody else is told, so a joiner reaches this
        // host by address and not by its announcements. The 50 s timeout is below the 60 s
        // deadline of the tests that use it, so the host gives up and logs why before the test
        // does.
        return {"--lan", "host", "--games", "2", "--seed", std::to_string(seed), "--data-dir", (root_ / "host").string(),
                "--port", std::to_string(port), "--discovery-port", std::to_string(freePort()), "--broadcast",
                "127.255.255.255", "--timeout", "50"};
    }
    fs::path root_;
};

// Lines must appear in this order (others may come between).
void expectInOrder(const std::string& log, const std::vector<std::string>& lines, const char* who) {
    // Where the next search begins. It moves past the end of each line found, so a text listed
    // twice has to occur twice.
    std::size_t at = 0;
    for (const std::string& l : lines) {
        const std::size_t found = log.find(l, at);
        // A fatal failure returns from this helper and not from the calling test. It stops at the
        // first missing line, because the position for the lines after it would mean nothing.
        ASSERT_NE(found, std::string::npos) << who << " lacks (in order) \"" << l << "\"\n" << log;
        at = found + l.size();
    }
}

// Runs discovery by broadcast and joining by address through the same checks. The two profiles
// differ in each field, so a machine that showed its own data in place of the opponent's would be
// caught by the name, the picture and the coins.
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
        // Ten seconds more than the --timeout of 30 given to both processes, so a stuck one exits
        // by itself and its log can explain the failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        Process host({"--lan", "host", "--data-dir", (root_ / "host").string(), "--port", port, "--discovery-port",
                      discovery, "--broadcast", "127.255.255.255", "--timeout", "30"},
                     root_ / "host.out", root_ / "host.err");
        std::vector<std::string> joinArgs{"--lan", "join", "--data-dir", (root_ / "join").string(), "--port", port,
                                          "--discovery-port", discovery, "--timeout", "30"};
        if (c.byAddress) joinArgs.insert(joinArgs.end(), {"--address", "127.0.0.1"});
        Process join(joinArgs, root_ / "join.out", root_ / "join.err");
        // Both codes are collected before either is judged, so when the joiner fails the host has
        // still had its chance to finish.
        const auto joinCode = join.wait(deadline);
        const auto hostCode = host.wait(deadline);
        ASSERT_EQ(joinCode, std::optional<int>(0)) << join.err();
        ASSERT_EQ(hostCode, std::optional<int>(0)) << host.err();
        EXPECT_NE(host.out().find("lan: set-up reached"), std::string::npos);
        EXPECT_NE(join.out().find("lan: set-up reached"), std::string::npos);
        // One chain of the host's steps, from announcing itself to knowing the opponent. The last
        // line holds Bob's picture and coins as stored above, which shows that the profile crossed
        // the link.
        expectInOrder(host.err(),
                      {"broadcast from: Server", "First Player Has been Joined", "Second Player Is Joined Now",
                       "calling RpcSetup", "Setting Up Game",
                       "lan: player 1 \"Ann\"; opponent player 2 \"Bob\", picture 5, 1300 coins"},
                      "host");
        std::vector<std::string> joinLines;
        // Given an address, the joiner is not required to have announced itself or heard a host,
        // so these two lines are expected for the broadcast case alone. The announcement carries
        // the game port that the joiner then connects to.
        if (!c.byAddress)
            joinLines = {"broadcast from: client", "Received broadcast from: 127.0.0.1 with the data: VANTOR 1 " + port};
        joinLines.insert(joinLines.end(), {"connected to 127.0.0.1:" + port, "Setting Up Game",
                                           "lan: player 2 \"Bob\"; opponent player 1 \"Ann\", picture 3, 4200 coins"});
        expectInOrder(join.err(), joinLines, "join");
    }
}

// No host is started and the discovery port is a fresh one, so there is nothing to hear. The
// expected code is 1, which tells a run that timed out from a bad command line, which exits with
// 2. The message must also say what it was doing when the time ran out.
TEST_F(LanProcessTest, NobodyToJoinTimesOutSayingWhere) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Process join({"--lan", "join", "--data-dir", (root_ / "join").string(), "--discovery-port",
                  std::to_string(freePort()), "--timeout", "1"},
                 root_ / "join.out", root_ / "join.err");
    EXPECT_EQ(join.wait(deadline), std::optional<int>(1));
    EXPECT_NE(join.err().find("lan: timed out after 1 s: looking for a host"), std::string::npos) << join.err();
}

// Two hosts by name on one discovery port, and two addresses announcing a
// game of the same name with nothing behind it, heard first: the joining
// machine tries each once and reaches the host it asked for.
TEST_F(LanProcessTest, AJoinerPicksTheHostByNameAndSpoofedAnnouncementsDoNotKeepItAway) {
    // The fixture makes just the host and join folders; the second host needs its own.
    fs::create_directories(root_ / "host2");
    store("host", {"Ann", 3, 4200, 7, 4, 900});
    store("host2", {"Bob", 4, 3000, 1, 1, 100});
    store("join", {"Cid", 5, 1300, 2, 1, 150});
    // Shared by both hosts, the joiner and the false announcements, so that everybody hears
    // everybody. The game ports differ, which is how the log lines below tell the hosts apart.
    const std::uint16_t discovery = freePort();
    const std::string annPort = std::to_string(freePort()), bobPort = std::to_string(freePort());
    // A port number nobody in this test opens. A connection attempt to it cannot succeed, so the
    // joiner has to give up on it before it moves on.
    const std::string dead = std::to_string(freePort());
    std::vector<int> spoofers;
    // Each socket is bound to its own loopback address so that the announcements appear to come
    // from two different machines. Linux accepts any 127.x.x.x address for this with no set-up.
    for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &a.sin_addr);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << from;
        // The system refuses to send to a broadcast address from a socket without this option.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        spoofers.push_back(fd);
    }
    auto spoof = [&] {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(discovery);
        // Broadcast, as a host's: with the hosts listening on the same port
        // a datagram sent to one address reaches only one of the programs.
        ::inet_pton(AF_INET, "127.255.255.255", &to.sin_addr);
        // The same form that the hosts' own announcements have in the log checks at the end: the
        // word, a version, the game port and the host's name. The name is the one the joiner was
        // told to look for, so these announcements qualify as well.
        const std::string payload = "VANTOR 1 " + dead + " Bob";
        for (int fd : spoofers)
            ::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    // Sends the spoofs every 200 ms until the process is done or the time is up.
    auto waitSpoofing = [&](Process& p, std::chrono::steady_clock::time_point until) {
        std::optional<int> code;
        // Waits in slices of 200 ms with a round of announcements before each. This works because
        // a wait() that runs out of time leaves the process running. The result is empty if
        // `until` passes first.
        while (!code && std::chrono::steady_clock::now() < until) {
            spoof();
            code = p.wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
        }
        return code;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Process join({"--lan", "join", "--data-dir", (root_ / "join").string(), "--discovery-port",
                  std::to_string(discovery), "--host-name", "Bob", "--timeout", "45"},
                 root_ / "join.out", root_ / "join.err");
    // The spoofs are heard before either host starts.
    EXPECT_EQ(waitSpoofing(join, std::chrono::steady_clock::now() + std::chrono::milliseconds(1500)), std::nullopt);
    // Both hosts get the same options except for the data folder and the game port; the names they
    // announce come from their stored profiles.
    auto hostArgs = [&](const char* dir, const std::string& port) {
        return std::vector<std::string>{"--lan", "host", "--data-dir", (root_ / dir).string(), "--port", port,
                                        "--discovery-port", std::to_string(discovery), "--broadcast",
                                        "127.255.255.255", "--timeout", "45"};
    };
    // This host is there to be passed over. Nobody joins it, so it is never waited for and is
    // killed when the test ends.
    Process ann(hostArgs("host", annPort), root_ / "ann.out", root_ / "ann.err");
    Process bob(hostArgs("host2", bobPort), root_ / "bob.out", root_ / "bob.err");
    // The false announcements go on while the real hosts announce, so the joiner has to leave the
    // failed addresses alone although it keeps hearing them.
    const auto joinCode = waitSpoofing(join, deadline);
    for (int fd : spoofers) ::close(fd);
    ASSERT_EQ(joinCode, std::optional<int>(0)) << join.err();
    EXPECT_EQ(bob.wait(deadline), std::optional<int>(0)) << bob.err();
    expectInOrder(join.err(),
                  {"network: joining Bob at 127.0.0.2:" + dead, "could not connect to 127.0.0.2:" + dead,
                   "network: joining Bob at 127.0.0.3:" + dead, "could not connect to 127.0.0.3:" + dead,
                   "network: joining Bob at 127.0.0.1:" + bobPort, "connected to 127.0.0.1:" + bobPort,
                   "lan: player 2 \"Cid\"; opponent player 1 \"Bob\", picture 4, 3000 coins"},
                  "join");
    // Ann's host announces on the same discovery port, so a joiner that ignored --host-name could
    // have tried it.
    EXPECT_EQ(join.err().find("joining Ann"), std::string::npos) << join.err();
    // Each host heard the other under its name.
    EXPECT_NE(ann.err().find("Received broadcast from: 127.0.0.1 with the data: VANTOR 1 " + bobPort + " Bob"),
              std::string::npos)
        << ann.err();
    EXPECT_NE(bob.err().find("Received broadcast from: 127.0.0.1 with the data: VANTOR 1 " + annPort + " Ann"),
              std::string::npos)
        << bob.err();
}

// Covers options with malformed values and options that do not fit the mode, such as --host-name
// on a host, --host-name beside --address, or --port without --lan. A run must stop with code 2
// and name the option on stderr.
TEST_F(LanProcessTest, BadValuesExitTwoNamingTheOption) {
    const struct {
        std::vector<std::string> args;
        // The option the message has to mention. For the --host-name rows this is the option that
        // does not fit, not the one it clashes with.
        const char* named;
    } cases[] = {
        {{"--lan", "serve"}, "--lan"},
        {{"--lan", "join", "--port", "70000"}, "--port"},
        {{"--lan", "join", "--discovery-port", "x"}, "--discovery-port"},
        {{"--lan", "join", "--address", "not-an-address"}, "--address"},
        {{"--lan", "host", "--broadcast", "1.2.3"}, "--broadcast"},
        {{"--lan", "join", "--timeout", "-3"}, "--timeout"},
        {{"--lan", "host", "--host-name", "Bob"}, "--host-name"},
        {{"--lan", "join", "--address", "127.0.0.1", "--host-name", "Bob"}, "--host-name"},
        {{"--lan", "join", "--host-name", ""}, "--host-name"},
        {{"--port", "7777"}, "--port"},
    };
    for (const auto& c : cases) {
        Process p(c.args, root_ / "bad.out", root_ / "bad.err");
        // The long limit is just a guard: should a bad value be accepted, the process would go on
        // running and the wait would end with nullopt, which is not 2.
        EXPECT_EQ(p.wait(std::chrono::steady_clock::now() + std::chrono::seconds(20)), std::optional<int>(2));
        EXPECT_NE(p.err().find(c.named), std::string::npos) << p.err();
    }
}


// One machine's records of a game, as the other machine would write them:
// players swapped, its own coins left out.
std::vector<std::string> recordAsOtherSees(const fs::path& file, bool swap) {
    // Stays empty when the file does not exist. Two missing records would then compare equal,
    // which is why the callers also check that one of them is not empty.
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The last argument turns exceptions off, so a damaged line comes back as a discarded
        // value instead of ending the test with a throw.
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) {
            // Kept in place, so that the comparison with the other machine's record fails at this
            // line and shows its text.
            out.push_back("unreadable: " + line);
            continue;
        }
        // Each machine writes its own balance, so these two fields differ between records that
        // otherwise agree.
        e.erase("coinsBefore");
        e.erase("coinsAfter");
        if (swap) {
            // 3 - n turns player 1 into 2 and 2 into 1. Other values, such as 0, are left alone by
            // the test before it.
            for (const char* k : {"player", "winner", "trumpCaller", "result"})
                if (e.contains(k) && (e[k] == 1 || e[k] == 2)) e[k] = 3 - e[k].get<int>();
            // The per-player counts sit under two names, so here the values change places instead
            // of the numbers being flipped. The fields of a pair are expected to appear together:
            // just the first one is looked for.
            for (auto [a, b] : {std::pair{"playerOneTricks", "playerTwoTricks"},
                                std::pair{"playerOneScore", "playerTwoScore"}})
                if (e.contains(a)) std::swap(e[a], e[b]);
        }
        // The library keeps object keys sorted, so the order in which a machine wrote its fields
        // has no effect on the comparison.
        out.push_back(e.dump());
    }
    return out;
}

// Opens the database afresh on each call, so it shows what was really saved. The tests call it
// once the process that owns the folder has exited.
int storedInt(const fs::path& dataDir, const char* key) {
    vantor::SqliteSettingsStore s(vantor::DataFolder::settingsDatabase(dataDir));
    return s.getInt(key);
}

TEST_F(LanProcessTest, WholeGamesAgreeOnBothMachinesAndTheCoinsAddUp) {
    // A few games here; VANTOR_LAN_GAMES=200 for the long run.
    const char* env = std::getenv("VANTOR_LAN_GAMES");
    // Text that is not a number counts as 0 and becomes 1, so the first case plays at least one
    // game: unset gives 4, "200" gives 200, "abc" gives 1.
    const int defaultGames = env ? std::max(1, std::atoi(env)) : 4;
    struct Case {
        const char* name;
        int games;
        bool joinerCounts;    // --games on the joining machine too
        const char* timeout;  // nullptr: one long enough for the whole run
    };
    // The second: the joining machine plays as many games as the host, and
    // a run longer than --timeout is fine while it keeps moving.
    const Case cases[] = {{"both told the number", defaultGames, true, nullptr},
                          {"the joining machine follows the host", 5, false, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int games = c.games;
        // Wipes the previous case's profiles and records. Without it the stored match counts would
        // carry over, and old record files could stand in for new ones.
        fs::remove_all(root_);
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
        // Coins enough for every game lost: a long run must not stop at the
        // menu because one side ran dry.
        store("host", {"Ann", 1, 500 * games + 10000, 0, 0, 0});
        // With 4 games this is 12000 coins, and losing four bets of 500 still leaves 10000. The
        // match count starts at 0, so the number stored at the end is exactly the number of games
        // played here.
        store("join", {"Bob", 2, 500 * games + 10000, 0, 0, 0});
        const std::string port = std::to_string(freePort());
        const std::string discovery = std::to_string(freePort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 + 3 * games);
        // Five seconds less than the deadline above when no fixed timeout is given: for 4 games,
        // 37 s against 42 s. A run that hangs then ends by its own timeout and leaves a log. The
        // case with "4" has a far longer deadline because its timeout is not meant to cut off a
        // run that is moving.
        const std::string timeout = c.timeout ? c.timeout : std::to_string(25 + 3 * games);
        Process host({"--lan", "host", "--games", std::to_string(games), "--seed", "3", "--data-dir",
                      (root_ / "host").string(), "--record", (root_ / "host-records").string(), "--port", port,
                      "--discovery-port", discovery, "--broadcast", "127.255.255.255", "--timeout", timeout},
                     root_ / "host.out", root_ / "host.err");
        std::vector<std::string> joinArgs{"--lan", "join", "--data-dir", (root_ / "join").string(), "--record",
                                          (root_ / "join-records").string(), "--port", port, "--discovery-port",
                                          discovery, "--timeout", timeout};
        // Left out in the second case, where the joiner has to take the number of games from the
        // host. The result line checked below names the number, so a wrong one would show.
        if (c.joinerCounts) joinArgs.insert(joinArgs.end(), {"--games", std::to_string(games)});
        Process join(joinArgs, root_ / "join.out", root_ / "join.err");
        ASSERT_EQ(join.wait(deadline), std::optional<int>(0)) << join.err();
        ASSERT_EQ(host.wait(deadline), std::optional<int>(0)) << host.err();
        const std::string prefix = "lan: " + std::to_string(games) + " games, host won ";
        ASSERT_NE(host.out().find(prefix), std::string::npos) << host.out();
        ASSERT_NE(join.out().find(prefix), std::string::npos) << join.out();
        // Cut from the result text to the end of the output, so the comparison with the joiner
        // covers the score, the coin check and whatever follows them, but not the lines before,
        // which may differ.
        const std::string hostLine = host.out().substr(host.out().find(prefix));
        EXPECT_NE(hostLine.find("; coin check ok"), std::string::npos) << host.out();
        // Both tell the same story of the match.
        EXPECT_EQ(join.out().substr(join.out().find(prefix)), hostLine);
        for (int g = 1; g <= games; ++g) {
            char name[32];
            // The number is padded to five digits: game 1 is game-00001.jsonl. The same name is
            // used in both record folders.
            std::snprintf(name, sizeof name, "game-%05d.jsonl", g);
            SCOPED_TRACE(name);
            // The host's record alone is turned round. Swapping both would put them back into
            // disagreement, with each machine's player 1 on the other side again.
            const auto h = recordAsOtherSees(root_ / "host-records" / name, true);
            const auto j = recordAsOtherSees(root_ / "join-records" / name, false);
            EXPECT_FALSE(h.empty());
            EXPECT_EQ(h, j);
        }
        // The stored profile counts every game on both machines.
        EXPECT_EQ(storedInt(root_ / "host", "match"), games);
        EXPECT_EQ(storedInt(root_ / "join", "match"), games);
    }
}

// A machine that stands still longer than the link's timeout (stopped, as a
// laptop's lid or a lost link would) is waited for: the other says so, the
// joining machine connects again by itself, and the games go on from where
// they were, both records agreeing to the last card.
TEST_F(LanProcessTest, AMachineStoppedMidGameIsWaitedForAndTheGamesGoOnFromWhereTheyWere) {
    // Run once for each side being stopped, as the two recover differently: it is the joiner that
    // connects again, whether it was the one that stood still or not.
    for (const bool stopHost : {true, false}) {
        SCOPED_TRACE(stopHost ? "the host stopped" : "the joining machine stopped");
        fs::remove_all(root_);
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
        // Three games, so that at least two whole games follow an interruption in the first one.
        const int games = 3;
        const std::string port = std::to_string(freePort());
        const std::string discovery = std::to_string(freePort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        Process host({"--lan", "host", "--games", std::to_string(games), "--seed", "5", "--data-dir",
                      (root_ / "host").string(), "--record", (root_ / "host-records").string(), "--port", port,
                      "--discovery-port", discovery, "--broadcast", "127.255.255.255", "--timeout", "40", "--grace",
                      "30"},
                     root_ / "host.out", root_ / "host.err");
        Process join({"--lan", "join", "--games", std::to_string(games), "--data-dir", (root_ / "join").string(),
                      "--record", (root_ / "join-records").string(), "--port", port, "--address", "127.0.0.1",
                      "--discovery-port", discovery, "--timeout", "40", "--grace", "30"},
                     root_ / "join.out", root_ / "join.err");
        // The record is watched on the machine that is going to be stopped, so it is known to be
        // inside its own first game at that moment.
        const fs::path first = root_ / (stopHost ? "host-records" : "join-records") / "game-00001.jsonl";
        // Waiting for the file alone would catch the very start of the game; a size above 2000
        // bytes puts the stop after a good part of its events. The deadline ends the loop if the
        // file never grows, and the ASSERT below reports one that never appeared.
        while (std::chrono::steady_clock::now() < deadline && !(fs::exists(first) && fs::file_size(first) > 2000))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(first));
        Process& stopped = stopHost ? host : join;
        Process& waiting = stopHost ? join : host;
        // SIGSTOP cannot be caught, so the process gets no chance to say goodbye; to the other
        // side it simply falls silent. The 7 s pause that follows is well inside the 30 s of
        // --grace, so the match has to survive it.
        stopped.signal(SIGSTOP);
        // Longer than the link's own timeout: both ends see the link go.
        std::this_thread::sleep_for(std::chrono::seconds(7));
        stopped.signal(SIGCONT);
        ASSERT_EQ(join.wait(deadline), std::optional<int>(0)) << join.err();
        ASSERT_EQ(host.wait(deadline), std::optional<int>(0)) << host.err();
        expectInOrder(waiting.err(),
                      {"the other machine is silent; waiting 30 s", "the other machine is back; the game goes on"},
                      "the machine that waited");
        // Looked for in the joiner's log in both cases, since the host does not go out to find its
        // peer.
        EXPECT_NE(join.err().find("network: back at 127.0.0.1:" + port), std::string::npos) << join.err();
        EXPECT_EQ(waiting.err().find("is returned"), std::string::npos) << "nothing refunded";
        const std::string prefix = "lan: " + std::to_string(games) + " games, host won ";
        ASSERT_NE(host.out().find(prefix), std::string::npos) << host.out();
        const std::string hostLine = host.out().substr(host.out().find(prefix));
        EXPECT_NE(hostLine.find("; coin check ok"), std::string::npos) << host.out();
        // Had a game been replayed or lost on one side after the interruption, the result lines or
        // the records below would differ.
        EXPECT_EQ(join.out().substr(join.out().find(prefix)), hostLine);
        for (int g = 1; g <= games; ++g) {
            char name[32];
            std::snprintf(name, sizeof name, "game-%05d.jsonl", g);
            SCOPED_TRACE(name);
            const auto h = recordAsOtherSees(root_ / "host-records" / name, true);
            EXPECT_FALSE(h.empty());
            EXPECT_EQ(h, recordAsOtherSees(root_ / "join-records" / name, false));
        }
        EXPECT_EQ(storedInt(root_ / "host", "match"), games);
        EXPECT_EQ(storedInt(root_ / "join", "match"), games);
    }
}

// A killed peer never comes back: the survivor waits out its (short) grace
// period, saying so, and only then gets its bet back.
TEST_F(LanProcessTest, APeerKilledMidGameIsWaitedForThenLeavesTheOtherWithItsBetBackAndNothingElse) {
    for (const bool killHost : {false, true}) {
        SCOPED_TRACE(killHost ? "host killed" : "joining machine killed");
        const std::string who = killHost ? "join" : "host";
        // The record folders must go as well: the loop below waits for the second game's file, and
        // one left by the previous case would end that wait before this match had got there.
        fs::remove_all(root_ / "host-records");
        fs::remove_all(root_ / "join-records");
        fs::remove_all(root_ / "host");
        fs::remove_all(root_ / "join");
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
        const std::string port = std::to_string(freePort());
        const std::string discovery = std::to_string(freePort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        // Held by pointer so that one of the two can be destroyed in the middle of the test, which
        // is what kills it. The 100 games make sure that the match is still running then.
        auto host = std::make_unique<Process>(
            std::vector<std::string>{"--lan", "host", "--games", "100", "--seed", "4", "--data-dir",
                                     (root_ / "host").string(), "--record", (root_ / "host-records").string(),
                                     "--port", port, "--discovery-port", discovery, "--broadcast",
                                     "127.255.255.255", "--timeout", "80", "--grace", "2"},
            root_ / "host.out", root_ / "host.err");
        auto join = std::make_unique<Process>(
            std::vector<std::string>{"--lan", "join", "--games", "100", "--data-dir", (root_ / "join").string(),
                                     "--record", (root_ / "join-records").string(), "--port", port,
                                     "--discovery-port", discovery, "--timeout", "80", "--grace", "2"},
            root_ / "join.out", root_ / "join.err");
        // Mid-game: the second game's record has begun on the survivor.
        const fs::path second = root_ / (who + "-records") / "game-00002.jsonl";
        // The survivor's own record is watched, which shows that it has finished one game and paid
        // into another. The first game gives the stored balance something to be checked against.
        while (std::chrono::steady_clock::now() < deadline && !(fs::exists(second) && fs::file_size(second) > 2000))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(second));
        (killHost ? host : join).reset();  // SIGKILL
        Process& survivor = killHost ? *join : *host;
        // Code 1, because the match ended before its games did.
        EXPECT_EQ(survivor.wait(deadline), std::optional<int>(1)) << survivor.err();
        EXPECT_NE(survivor.err().find("the bet of 500 is returned"), std::string::npos) << survivor.err();
        // Positions are compared to prove the order of waiting, giving up and refunding. A missing
        // text gives the largest possible position, so the comparisons alone could pass without
        // it; hence the separate checks for npos.
        const std::size_t waited = survivor.err().find("the other machine is silent; waiting 2 s");
        const std::size_t gaveUp = survivor.err().find("did not come back in time");
        EXPECT_NE(waited, std::string::npos) << survivor.err();
        EXPECT_NE(gaveUp, std::string::npos) << survivor.err();
        EXPECT_LT(waited, gaveUp);
        EXPECT_LT(gaveUp, survivor.err().find("the bet of 500 is returned"));
        // It says why, as the toast said it, and is back at the menu.
        const std::string told = killHost ? "The connection to the host was lost" : "The other player has left";
        EXPECT_NE(survivor.err().find("lan: the match ended before its games did: \"" + told + "\"; back at the menu"),
                  std::string::npos)
            << survivor.err();
        // What is stored is the first game's end: its coins, one match.
        const auto first = recordAsOtherSees(root_ / (who + "-records") / "game-00001.jsonl", false);
        // Read directly, as recordAsOtherSees drops the coin fields that are needed here.
        std::ifstream in(root_ / (who + "-records") / "game-00001.jsonl");
        std::string line, last;
        while (std::getline(in, line)) last = line;
        // The last line of a record holds the balance after that game. The second game's bet was
        // taken and given back, so the stored coins must equal this value again, and the stored
        // match count must be 1.
        const int coinsAfterFirst = nlohmann::json::parse(last)["coinsAfter"].get<int>();
        EXPECT_EQ(storedInt(root_ / who, "coins"), coinsAfterFirst);
        EXPECT_EQ(storedInt(root_ / who, "match"), 1);
    }
}

// A side that leaves on purpose mid-game forfeits: the other is paid the pot,
// both store the game as played and their coins still add up to what they
// had; either side may be the one who leaves.
TEST_F(LanProcessTest, ALeaveOnPurposeGivesThePotToTheOtherOnBothMachines) {
    for (const bool hostLeaves : {false, true}) {
        SCOPED_TRACE(hostLeaves ? "the host leaves" : "the joining machine leaves");
        // Both sides start again from an empty data folder, so the coin sums below hold for each
        // case and the match count begins at zero.
        fs::remove_all(root_ / "host");
        fs::remove_all(root_ / "join");
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "join");
        const std::string port = std::to_string(freePort());
        const std::string discovery = std::to_string(freePort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::vector<std::string> hostArgs{"--lan", "host", "--games", "3", "--seed", "4", "--data-dir",
                                          (root_ / "host").string(), "--port", port, "--discovery-port", discovery,
                                          "--broadcast", "127.255.255.255", "--timeout", "40"};
        std::vector<std::string> joinArgs{"--lan", "join", "--data-dir", (root_ / "join").string(), "--port", port,
                                          "--address", "127.0.0.1", "--discovery-port", discovery, "--timeout", "40"};
        (hostLeaves ? hostArgs : joinArgs).insert((hostLeaves ? hostArgs : joinArgs).end(), {"--leave-after", "3"});
        Process host(hostArgs, root_ / "host.out", root_ / "host.err");
        Process join(joinArgs, root_ / "join.out", root_ / "join.err");
        Process& leaver = hostLeaves ? host : join;
        Process& stayer = hostLeaves ? join : host;
        // The two codes differ on purpose: the side that leaves did what it was told and ends with
        // 0, while the other did not get the games it asked for and ends with 1.
        EXPECT_EQ(leaver.wait(deadline), std::optional<int>(0)) << leaver.err();
        EXPECT_EQ(stayer.wait(deadline), std::optional<int>(1)) << stayer.err();
        EXPECT_NE(leaver.out().find("lan: left the game on purpose: You left the game and lost your bet of 500; 9500 coins"),
                  std::string::npos)
            << leaver.out();
        EXPECT_NE(stayer.err().find("left the game; you win the pot of 1000\"; back at the menu"), std::string::npos)
            << stayer.err();
        // Separates this from a lost connection, where the bet goes back to its owner. Here the
        // money changes hands.
        EXPECT_EQ(stayer.err().find("is returned"), std::string::npos) << "a forfeit is not a refund";
        const fs::path stays = root_ / (hostLeaves ? "join" : "host");
        const fs::path leaves = root_ / (hostLeaves ? "host" : "join");
        // Both begin with 10000 and bet 500. The one who stays gets the pot, 10000 - 500 + 1000 =
        // 10500, and the one who leaves keeps 9500, so together they still have 20000.
        EXPECT_EQ(storedInt(stays, "coins"), 10500);
        EXPECT_EQ(storedInt(leaves, "coins"), 9500);
        EXPECT_EQ(storedInt(stays, "match"), 1);
        EXPECT_EQ(storedInt(leaves, "match"), 1);
    }
}

// Both with only one bet: the first game won by either leaves the other
// without the coins to play again; it goes to the menu saying so, and the
// winner sees the other leave.
TEST_F(LanProcessTest, ASideWithoutTheCoinsForTheNextGameStopsSayingSo) {
    // Exactly one bet each: after a game with a winner the balances are 0 and 1000, so no second
    // bet can be placed although 30 games were asked for.
    store("host", {"Ann", 1, 500, 0, 0, 0});
    store("join", {"Bob", 2, 500, 0, 0, 0});
    const std::string port = std::to_string(freePort());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    Process host({"--lan", "host", "--games", "30", "--seed", "5", "--data-dir", (root_ / "host").string(), "--port",
                  port, "--discovery-port", std::to_string(freePort()), "--broadcast", "127.255.255.255",
                  "--timeout", "80"},
                 root_ / "host.out", root_ / "host.err");
    Process join({"--lan", "join", "--games", "30", "--data-dir", (root_ / "join").string(), "--port", port,
                  "--address", "127.0.0.1", "--discovery-port", std::to_string(freePort()), "--timeout", "80"},
                 root_ / "join.out", root_ / "join.err");
    // Both end with 1, the winner too, because neither got all its games.
    EXPECT_EQ(join.wait(deadline), std::optional<int>(1)) << join.err();
    EXPECT_EQ(host.wait(deadline), std::optional<int>(1)) << host.err();
    const std::string dry = "0 coins here, less than the bet of 500";
    const bool hostDry = host.err().find(dry) != std::string::npos;
    const bool joinDry = join.err().find(dry) != std::string::npos;
    // Which side loses is not fixed in this test, so it is read from the logs. Two equal values
    // would mean that nobody or both ran out.
    EXPECT_NE(hostDry, joinDry) << "exactly one side ran dry\n" << host.err() << join.err();
    // err() returns a new string; binding it to a const reference keeps it alive to the end of the
    // test.
    const std::string& other = hostDry ? join.err() : host.err();
    const std::string& dryErr = hostDry ? host.err() : join.err();
    // Both machines say who is short, by name on the other one.
    const std::string shortName = hostDry ? "Ann" : "Bob";
    EXPECT_NE(other.find("lan: the match ended before its games did: \"" + shortName +
                         " does not have the 500 coins for this bet\""),
              std::string::npos)
        << other;
    EXPECT_NE(dryErr.find("lan: the match ended before its games did: \"You do not have the 500 coins for this bet\""),
              std::string::npos)
        << dryErr;
    // The pot of 1000 is all the money there was, so the two balances must be exactly 0 and 1000.
    EXPECT_EQ(storedInt(root_ / (hostDry ? "host" : "join"), "coins"), 0);
    EXPECT_EQ(storedInt(root_ / (hostDry ? "join" : "host"), "coins"), 1000);
}

// ---- a hostile joining machine against a real hosting process ----------------

using vantor::CardValue;
using vantor::GameObject;
using vantor::MatchSeat;
using vantor::MultiPlayerGameController;

// The joining machine's own side, played honestly by the automatic player,
// with refused moves slipped in between over the same connection: each is
// sent once, at a moment the host must refuse it.
class HostileJoiner final : public vantor::MatchAutoPlayer {
public:
    using MatchAutoPlayer::MatchAutoPlayer;
    // Doubles as the memory that keeps each attempt from being repeated. The test compares it with
    // the full list, so an attempt that never found its moment is reported instead of passing
    // unnoticed.
    std::vector<std::string> sent;  // what was tried, in order
    // How many times the turn has come to this machine so far (each
    // RpcsetTurn(2) here vibrates, and logs it).
    std::function<int()> turnsToMe;

protected:
    // Runs each frame in place of the automatic player. It first slips in attempts tied to the
    // phase of the game, then, on its own turn, at most one refused move, and otherwise lets the
    // base class play. Returning without calling the base holds the honest move back for that
    // frame.
    void update() override {
        MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
        MatchSeat* me = gc ? gc->localSeat() : nullptr;
        MatchSeat* host = gc ? gc->opponentSeat() : nullptr;
        if (!gc || !me || !host || gc->myPosition != 2) return MatchAutoPlayer::update();
        // Number of the current game, counting from 1, since a bet is paid as a game begins: 500
        // paid gives 1, and 1000 gives 2.
        const long long games = gc->betsPaid() / MultiPlayerGameController::BetCoins();
        // once() has to stay last in this and the conditions after it. It marks the attempt as
        // made, so calling it before the other tests would use the attempt up at a moment that
        // does not fit.
        if (games == 1 && once("trump from the player who does not call")) me->CallCmdsetTrump(1);
        // Goes out on the first frame in which the second bet counts as paid, before the selection
        // panel opens. The two attempts below wait for the panel and for a chosen trump, so that
        // each is refused for its own reason.
        if (games == 2 && once("trump while the choice is closed")) me->CallCmdsetTrump(2);
        auto* tsm = gc->gameObject().getComponent<vantor::MPTrumpSelectionManager>();
        if (games == 2 && tsm->TrumpSelectionPanel->activeSelf() && once("a suit of 7")) me->CallCmdsetTrump(7);
        if (games == 2 && gc->whoseTurn >= 1 && gc->TrumpSuite != 0 && once("a second trump choice"))
            me->CallCmdsetTrump(3);

        // After a refused move on its own turn the host gives the turn back
        // (one RpcsetTurn(2) per refused part); the honest move waits for
        // those, or one of them would arrive after it and free the buttons
        // again.
        if (turnsToMeAwaited_ > 0) {
            // Still short of the expected number of returned turns, so nothing is played in this
            // frame. If the awaited number were too high, this would hold until the test's
            // deadline.
            if (turnsToMe() < turnsToMeAwaited_) return;
            turnsToMeAwaited_ = 0;
        }
        // whoseTurn alone is not enough: the buttons also have to be live before a move is made.
        const bool myTurn = gc->whoseTurn == 2 && buttonsOn(*me);
        if (myTurn) {
            if (const int echoes = attackOnMyTurn(*gc, *me, *host); echoes >= 0) {
                // The answers arrive in later frames, so they are not in turnsToMe() yet. With 5
                // turns seen and 2 refused parts, the honest move waits until 7 have been seen.
                turnsToMeAwaited_ = turnsToMe() + echoes;
                return;
            }
        }
        // Read before the base class plays, because its move may change it.
        const bool leading = gc->isFirstPlayer;
        MatchAutoPlayer::update();
        // Just led (this machine now waits for the host to take the card):
        // the host reads the next messages in the same batch.
        if (myTurn && leading && gc->whoseTurn != 2 && cardsLeft(*me) > 2) {
            if (once("a card out of turn")) throwCard(*me, firstFaceUp(*me), 2);
            if (once("a flood of vibrations"))
                for (int i = 0; i < 20; ++i) me->CallCmdSendVibrate();
        }
    }

private:
    int turnsToMeAwaited_ = 0;

    // Returns true the first time a text is given and records it; later calls with the same text
    // return false.
    bool once(const std::string& what) {
        if (std::find(sent.begin(), sent.end(), what) != sent.end()) return false;
        sent.push_back(what);
        return true;
    }
    // A played card can still be found for a while although it is already marked for destruction,
    // so a non-null object is not enough.
    static bool present(const MatchSeat& s, int n) {
        const GameObject* g = s.getPlayerSelectedCardObject(n);
        return g && !g->pendingDestroy();
    }
    static int cardsLeft(const MatchSeat& s) {
        int n = 0;
        for (int i = 1; i <= 15; ++i) n += present(s, i) ? 1 : 0;
        return n;
    }
    // Takes the first card present that has a button as standing for the whole hand.
    static bool buttonsOn(const MatchSeat& s) {
        for (int n = 1; n <= 15; ++n)
            if (const GameObject* g = s.getPlayerSelectedCardObject(n); g && !g->pendingDestroy())
                if (const auto* b = g->getComponent<vantor::Button>()) return b->interactable;
        return false;
    }
    static bool faceUp(const MatchSeat& s, int n) {
        if (!present(s, n)) return false;
        // Cards 6 to 10 lie under cards 11 to 15 and stay face down until the one on top has gone:
        // 7 is covered while 12 is present. All other positions count as face up.
        return n < 6 || n > 10 || !present(s, n + 5);
    }
    static int firstFaceUp(const MatchSeat& s) {
        for (int n = 1; n <= 15; ++n)
            if (faceUp(s, n)) return n;
        // Position 0 does not exist and means that no card is face up; throwCard ignores it.
        return 0;
    }
    static CardValue valueOf(const MatchSeat& s, int n) {
        const GameObject* g = s.getPlayerSelectedCardObject(n);
        const auto* c = g ? g->getComponent<vantor::Card>() : nullptr;
        return c ? c->cardValue : CardValue{};
    }
    // A move consists of two commands, the value of the card and then the position it comes from
    // together with its owner. The host judges them separately, which is why a bad move may be
    // refused once or twice.
    static void throwCard(MatchSeat& me, int n, int pid) {
        if (n == 0) return;
        me.CallCmdThrowCard(valueOf(me, n));
        me.CallCmdAnimateMovePlayer(n, pid);
    }
    // Sends at most one refused move and returns how often the host will hand the turn back for
    // it, or -1 if there was nothing to try. The number has to match the refused parts: too low,
    // and a late answer would free the buttons after the honest move; too high, and update() would
    // wait for an answer that does not come. An attempt with no fitting card is not marked, so a
    // later turn tries again.
    int attackOnMyTurn(MultiPlayerGameController& gc, MatchSeat& me, MatchSeat& host) {
        // One a turn, so each honest move follows a clean refusal.
        if (std::find(sent.begin(), sent.end(), "a card it does not hold") == sent.end()) {
            for (int n = 1; n <= 5; ++n)
                if (present(host, n)) {
                    sent.push_back("a card it does not hold");
                    me.CallCmdThrowCard(valueOf(host, n));  // the host's hidden card
                    me.CallCmdAnimateMovePlayer(firstFaceUp(me), 2);
                    // Two parts are refused: the joiner does not hold the value thrown, and the
                    // move that follows belongs to no accepted throw.
                    return 2;
                }
        }
        if (std::find(sent.begin(), sent.end(), "the other player's card") == sent.end()) {
            for (int n = 1; n <= 15; ++n)
                if (faceUp(host, n)) {
                    sent.push_back("the other player's card");
                    me.CallCmdThrowCard(valueOf(host, n));
                    // Names player 1 as the owner, so this part is refused for moving someone
                    // else's card, in addition to the value not being held.
                    me.CallCmdAnimateMovePlayer(n, 1);
                    return 2;
                }
        }
        if (std::find(sent.begin(), sent.end(), "a face-down card") == sent.end()) {
            // Just positions 6 to 10 can be covered, so a face-down card of its own is looked for
            // there.
            for (int n = 6; n <= 10; ++n)
                if (present(me, n) && !faceUp(me, n)) {
                    sent.push_back("a face-down card");
                    throwCard(me, n, 2);
                    return 1;
                }
        }
        // The rule to follow suit binds the second player of a trick, so this has to wait for a
        // turn on which the joiner does not lead. The card must be face up, or it would be refused
        // for another reason.
        if (!gc.isFirstPlayer && std::find(sent.begin(), sent.end(), "a card against the follow rule") == sent.end()) {
            for (int n = 1; n <= 15; ++n)
                if (faceUp(me, n) && !gc.isValidPlayerMove(n)) {
                    sent.push_back("a card against the follow rule");
                    throwCard(me, n, 2);
                    return 1;
                }
        }
        return -1;
    }
};

// The joining machine in this process: the real scene and lobby, joining a
// hosting `vantor --lan host` by address.
class InProcessJoiner {
public:
    // Sets up global state before the scene is loaded: the log sink first, so that messages from
    // loading are kept, then the scenes, the profile and the record folder. On failure ok_ stays
    // false and no connection is attempted, so callers must check ok() first.
    InProcessJoiner(std::uint16_t port, const fs::path& records) {
        vantor::Log::addSink(log_);
        vantor::SceneCatalog::registerAll(driver_.engine());
        vantor::UserProfileManager::loadProfile();
        // A fixed balance, so that the tests can work out the expected coins whatever the loaded
        // profile held.
        vantor::UserProfileManager::setCoins(10000);
        if (!records.empty()) vantor::GameRecord::setFolder(records);
        ok_ = driver_.loadScene("MultiplayerGame");
        lobby_ = driver_.engine().findObjectOfType<vantor::NetManager>();
        ok_ = ok_ && lobby_;
        if (!ok_) return;
        // Both ports have to be set before JoinAddress starts the connection. The discovery port
        // is a fresh one, as the host is reached by address.
        lobby_->sessionPort = port;
        lobby_->discoveryPort = freePort();
        lobby_->JoinAddress("127.0.0.1");
    }
    // The record folder and the list of log sinks belong to the whole test process, so they are
    // reset for the tests that follow. The sink is removed before the members are destroyed, so
    // messages from the driver's own teardown are not collected.
    ~InProcessJoiner() {
        vantor::GameRecord::setFolder({});
        vantor::Log::removeSink(log_);
    }
    bool ok() const { return ok_; }
    // Frames (0.1 s of game time each, about 200 a second) until pred holds
    // or the real deadline passes.
    bool runUntil(const std::function<bool()>& pred, std::chrono::steady_clock::time_point deadline) {
        while (std::chrono::steady_clock::now() < deadline) {
            // Asked before each frame, on the same thread, so a condition may read game objects
            // freely and may also do a little work, such as servicing other connections.
            if (pred()) return true;
            // With 5 ms of sleep per 0.1 s frame, the game runs at up to about 20 times real
            // speed.
            driver_.engine().frame(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look after the deadline, so a condition met by the final frame still counts.
        return pred();
    }
    bool settingUp() {
        // Looked up again on each call instead of using the pointer kept by the constructor, so a
        // lobby that is gone gives false.
        auto* lobby = driver_.engine().findObjectOfType<vantor::NetManager>();
        auto* gc = MultiPlayerGameController::instance.get();
        return lobby && lobby->state() == vantor::NetManager::State::SettingUp && gc && gc->myPosition == 2;
    }
    vantor::HeadlessDriver& driver() { return driver_; }
    vantor::MemoryLogSink& log() { return *log_; }

private:
    // Shared with the log, which is given the sink as a shared pointer.
    std::shared_ptr<vantor::MemoryLogSink> log_ = std::make_shared<vantor::MemoryLogSink>();
    vantor::HeadlessDriver driver_;
    vantor::NetManager* lobby_ = nullptr;
    bool ok_ = false;
};

// Counts messages that contain the text; one message with the text in it twice still counts once.
int timesLogged(const vantor::MemoryLogSink& log, const std::string& part) {
    int n = 0;
    for (const auto& e : log.entries()) n += e.message.find(part) != std::string::npos ? 1 : 0;
    return n;
}

int timesIn(const std::string& text, const std::string& part) {
    int n = 0;
    // Continues behind each match, so matches do not overlap: "aa" is found twice in "aaaa". The
    // text must not be empty, as the search would then never move forward.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST_F(LanProcessTest, AHostileJoiningMachineIsRefusedMoveByMoveAndTheGamesStillEndAndAgree) {
    const auto port = freePort();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Process host({"--lan", "host", "--games", "2", "--seed", "6", "--data-dir", (root_ / "host").string(), "--record",
                  (root_ / "host-records").string(), "--port", std::to_string(port), "--discovery-port",
                  std::to_string(freePort()), "--broadcast", "127.255.255.255", "--timeout", "50"},
                 root_ / "host.out", root_ / "host.err");
    InProcessJoiner joiner(port, root_ / "join-records");
    ASSERT_TRUE(joiner.ok());
    // The controller is fetched and the component added just after this, since before it there may
    // be no controller and this machine's position is not settled.
    ASSERT_TRUE(joiner.runUntil([&] { return joiner.settingUp(); }, deadline)) << host.err();
    auto* gc = MultiPlayerGameController::instance.get();
    auto* hostile = gc->gameObject().addComponent<HostileJoiner>(2, 17u);
    // Each turn given to this machine logs one vibration, so counting those lines counts the
    // turns, including the ones handed back after a refusal.
    hostile->turnsToMe = [&] { return timesLogged(joiner.log(), "Vibrate 100 ms"); };
    // The scene may be unloaded while frames run. This pointer turns false when the component is
    // gone, which lets the wait below end and the check after it tell an aborted match from a
    // finished one.
    vantor::Ptr<HostileJoiner> watched = hostile;
    ASSERT_TRUE(joiner.runUntil([&] { return !watched || watched->finished(); }, deadline)) << host.err();
    ASSERT_TRUE(watched) << "the match ended on the joining machine\n" << host.err();
    EXPECT_EQ(host.wait(deadline), std::optional<int>(0)) << host.err();
    EXPECT_NE(host.out().find("lan: 2 games, host won "), std::string::npos) << host.out();

    const std::vector<std::string> tried = {
        "trump from the player who does not call", "trump while the choice is closed", "a suit of 7",
        "a second trump choice", "a card it does not hold", "the other player's card", "a face-down card",
        "a card against the follow rule", "a card out of turn", "a flood of vibrations"};
    // Without this check an attempt that never went out would look like one the host had no
    // trouble with.
    for (const std::string& t : tried)
        EXPECT_NE(std::find(hostile->sent.begin(), hostile->sent.end(), t), hostile->sent.end())
            << "never tried: " << t;
    // Each one refused on the host, naming the peer and the reason.
    const std::string err = host.err();
    const std::string from = "network: refused a message from 127.0.0.1:";
    struct Expected {
        const char* what;
        const char* line;
    };
    const Expected lines[] = {
        {"not the caller", "CmdsetTrump: trump 1: not the trump caller"},
        {"closed", "CmdsetTrump: trump 2: not now in this phase of the game"},
        {"suit 7", "CmdsetTrump: trump 7: no such suit"},
        {"second choice", "CmdsetTrump: trump 3: the trump is already chosen"},
        {"not held / other's", ": player 2 does not hold it"},
        {"other's card", ": player 2 can only move its own cards"},
        {"face down", ": that card is face down"},
        {"follow rule", ": the suit led must be followed"},
        {"out of turn", ": not that player's turn"},
    };
    for (const Expected& e : lines) {
        SCOPED_TRACE(e.what);
        const std::size_t at = err.find(e.line);
        ASSERT_NE(at, std::string::npos) << err;
        // For a match on the first line rfind gives npos, and adding 1 wraps it to 0, the start of
        // the text. The peer's address must stand on the same line before the reason, so a refusal
        // of some other message does not count.
        const std::size_t lineStart = err.rfind('\n', at) + 1;
        EXPECT_NE(err.substr(lineStart, at - lineStart).find(from), std::string::npos)
            << err.substr(lineStart, at - lineStart + 80);
    }
    // Once for the host's hidden card and once for its open one, the two attempts that throw a
    // value from the other hand.
    EXPECT_EQ(timesIn(err, ": player 2 does not hold it"), 2);
    // The flood: one nudge a second passes, the rest are dropped with a line,
    // and they do not count towards disconnecting the peer.
    EXPECT_GE(timesIn(err, "CmdSendVibrate dropped: vibration: more than one a second"), 18) << err;
    EXPECT_EQ(err.find("network: disconnecting"), std::string::npos) << err;

    // Both machines' records of each game agree, and both counted both games.
    for (const char* name : {"game-00001.jsonl", "game-00002.jsonl"}) {
        SCOPED_TRACE(name);
        const auto h = recordAsOtherSees(root_ / "host-records" / name, true);
        const auto j = recordAsOtherSees(root_ / "join-records" / name, false);
        EXPECT_FALSE(h.empty());
        EXPECT_EQ(h, j);
    }
    EXPECT_EQ(storedInt(root_ / "host", "match"), 2);
    EXPECT_EQ(gc->gamesOver(), 2);
    // The joiner's balance must follow from what it paid and received. With two bets of 500 and
    // one pot of 1000 won, it is 10000 - 1000 + 1000 = 10000.
    EXPECT_EQ(vantor::UserProfileManager::Coins(), 10000 - gc->betsPaid() + gc->payoutsReceived());
}

// A person who keeps tapping Buzz, whatever happens on the table: a few
// presses at every moment the joining machine sees (each phase of each game,
// each turn), sent straight to the host without the button's own limit.
class BuzzingJoiner final : public vantor::MatchAutoPlayer {
public:
    using MatchAutoPlayer::MatchAutoPlayer;
    // Lets the test check that the important phases were really reached with a press, and not
    // merely that many presses were made.
    std::set<vantor::rules::TablePhase> phasesBuzzed;
    int presses = 0;

protected:
    void update() override {
        MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
        MatchSeat* me = gc ? gc->localSeat() : nullptr;
        if (gc && me && gc->myPosition == 2) {
            const vantor::rules::TableState* table = gc->table();
            // Without a table there is no phase to read, so that moment is filed under Dealing.
            const auto phase = table ? table->phase() : vantor::rules::TablePhase::Dealing;
            const std::tuple<int, int, int> moment{gc->gamesOver(), static_cast<int>(phase), gc->whoseTurn};
            // Four presses for each change of game, phase or turn, not for each frame. Going from
            // the host's turn to the joiner's within one phase is a new moment and brings four
            // more.
            if (moment != last_) {
                last_ = moment;
                phasesBuzzed.insert(phase);
                for (int i = 0; i < 4; ++i, ++presses) me->CallCmdSendVibrate();
            }
        }
        // The honest game goes on in the same frame, so the presses are mixed with real moves on
        // the connection.
        MatchAutoPlayer::update();
    }

private:
    // Starts with a game count of -1, so the first moment seen is taken as new.
    std::tuple<int, int, int> last_{-1, -1, -1};
};

TEST_F(LanProcessTest, BuzzPressesAtEveryMomentNeverDropThePlayer) {
    const auto port = freePort();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Process host(twoGameHost(4, port), root_ / "host.out", root_ / "host.err");
    InProcessJoiner joiner(port, {});
    ASSERT_TRUE(joiner.ok());
    ASSERT_TRUE(joiner.runUntil([&] { return joiner.settingUp(); }, deadline)) << host.err();
    auto* gc = MultiPlayerGameController::instance.get();
    vantor::Ptr<BuzzingJoiner> buzzer = gc->gameObject().addComponent<BuzzingJoiner>(2, 5u);
    // Ends also when the component is destroyed; the check that follows then fails with the host's
    // log.
    ASSERT_TRUE(joiner.runUntil([&] { return !buzzer || buzzer->finished(); }, deadline)) << host.err();
    ASSERT_TRUE(buzzer) << "the match ended on the joining machine\n" << host.err();
    EXPECT_EQ(host.wait(deadline), std::optional<int>(0)) << host.err();
    EXPECT_NE(host.out().find("lan: 2 games"), std::string::npos) << host.out();

    using vantor::rules::TablePhase;
    for (TablePhase p : {TablePhase::TrumpChoice, TablePhase::Play, TablePhase::Over})
        EXPECT_TRUE(buzzer->phasesBuzzed.count(p)) << "never buzzed in phase " << static_cast<int>(p);
    // Far more presses than the refusals that drop a peer, none held against it.
    EXPECT_GT(buzzer->presses, 4 * vantor::NetLimits::kMaxRefusals);
    const std::string err = host.err();
    // More dropped presses than the limit for refusals, while no refusal and no disconnection is
    // logged: dropping a press must be kept apart from refusing a message.
    EXPECT_GT(timesIn(err, "CmdSendVibrate dropped: "), vantor::NetLimits::kMaxRefusals) << err;
    EXPECT_EQ(err.find("refused a message"), std::string::npos) << err;
    EXPECT_EQ(err.find("network: disconnecting"), std::string::npos) << err;
    EXPECT_EQ(gc->gamesOver(), 2);
}

// Devices that take the host's connection slots and never play: four that
// connect and say nothing, one that says hello and never asks for a player.
class SlotSquatters {
public:
    // Starts five connections, each from its own ENet host so that they look like separate
    // devices. They are merely begun here; pump() has to be called again and again for them to
    // complete and to stay alive.
    explicit SlotSquatters(std::uint16_t port) {
        enet_initialize();
        ENetAddress to{};
        enet_address_set_host(&to, "127.0.0.1");
        to.port = port;
        for (int i = 0; i < 5; ++i) {
            ENetHost* h = enet_host_create(nullptr, 1, 1, 0, 0);
            hosts_.push_back(h);
            peers_.push_back(enet_host_connect(h, &to, 1, vantor::NetLimits::kProtocolVersion));
        }
    }
    ~SlotSquatters() {
        for (ENetHost* h : hosts_) enet_host_destroy(h);
    }
    // Services them; the last one says hello once connected. True once all
    // five have been connected at some point.
    bool pump() {
        for (std::size_t i = 0; i < hosts_.size(); ++i) {
            ENetEvent e;
            // A timeout of 0 takes what is waiting and returns at once, so five connections can be
            // serviced between two frames of the game.
            while (enet_host_service(hosts_[i], &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
                // The receiver owns a received packet and has to free it.
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                // Just the fifth connection speaks. The other four stay connected without ever
                // sending a message of the game.
                if (e.type == ENET_EVENT_TYPE_CONNECT && i + 1 == hosts_.size()) sayHello(e.peer);
            }
        }
        return connected_ >= static_cast<int>(hosts_.size());
    }

private:
    static void sayHello(ENetPeer* peer) {
        // Registered before the hash is read below, so that it is taken with these network classes
        // in place, as the hello is meant to be accepted.
        vantor::Player::registerNetworkClass();
        vantor::SetupScene::registerNetworkClass();
        vantor::NetWriter w;
        // The version comes first and the hash second; the host reads them in the order in which
        // they are written.
        w.writeUInt(vantor::NetLimits::kProtocolVersion);
        w.writeUInt(vantor::NetRegistry::hash());
        std::vector<std::uint8_t> packet;
        vantor::appendFrame(packet, static_cast<std::uint16_t>(vantor::NetMessageType::Hello), w.bytes());
        // ENet copies the bytes into the packet, so the local vector may go when this returns.
        // Once queued, the packet belongs to ENet.
        enet_peer_send(peer, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    std::vector<ENetHost*> hosts_;
    std::vector<ENetPeer*> peers_;
    // Goes up with each connection made and is not lowered when the host drops one, so pump()
    // keeps returning true afterwards.
    int connected_ = 0;
};

TEST_F(LanProcessTest, AnIdleHelloAndFourSilentConnectionsDoNotKeepTheRealPlayerOut) {
    const auto port = freePort();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Process host(twoGameHost(3, port), root_ / "host.out", root_ / "host.err");
    SlotSquatters squatters(port);
    bool allIn = false;
    // The slots must be taken before the real player arrives, or the test would prove nothing.
    while (!allIn && std::chrono::steady_clock::now() < deadline) {
        allIn = squatters.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(allIn) << host.err();
    // 40 rounds of 5 ms, about 200 ms, in which the squatters keep being serviced.
    for (int i = 0; i < 40; ++i) {  // the hello reaches the host and is answered
        squatters.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    InProcessJoiner joiner(port, {});
    ASSERT_TRUE(joiner.ok());
    ASSERT_TRUE(joiner.runUntil(
        [&] {
            // runUntil drives the joiner's engine alone. The squatters are serviced here too,
            // because otherwise their connections would time out and free the slots by themselves.
            squatters.pump();
            return joiner.settingUp();
        },
        deadline))
        << host.err();
    auto* gc = MultiPlayerGameController::instance.get();
    vantor::Ptr<vantor::MatchAutoPlayer> player = gc->gameObject().addComponent<vantor::MatchAutoPlayer>(2, 9u);
    ASSERT_TRUE(joiner.runUntil(
        [&] {
            squatters.pump();
            return !player || player->finished();
        },
        deadline))
        << host.err();
    ASSERT_TRUE(player) << "the match ended on the joining machine\n" << host.err();
    EXPECT_EQ(host.wait(deadline), std::optional<int>(0)) << host.err();
    EXPECT_NE(host.out().find("lan: 2 games"), std::string::npos) << host.out();
    const std::string err = host.err();
    // The host must have made room by its own decision, and the joiner must never have been told
    // that the game was full.
    EXPECT_NE(err.find("to keep a slot free for a player"), std::string::npos) << err;
    EXPECT_EQ(timesLogged(joiner.log(), vantor::NetManager::kFullGame), 0);
}

TEST_F(LanProcessTest, AJoiningMachineThatKeepsSendingRefusedMovesIsDroppedAsALostConnection) {
    const auto port = freePort();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Process host(twoGameHost(6, port), root_ / "host.out", root_ / "host.err");
    InProcessJoiner joiner(port, {});
    ASSERT_TRUE(joiner.ok());
    ASSERT_TRUE(joiner.runUntil([&] { return joiner.settingUp(); }, deadline)) << host.err();
    auto* gc = MultiPlayerGameController::instance.get();
    // Into the first game: both bets paid, the host dealing.
    ASSERT_TRUE(joiner.runUntil([&] { return gc->betsPaid() > 0; }, deadline)) << host.err();
    MatchSeat* me = gc->localSeat();
    ASSERT_NE(me, nullptr);
    // Exactly as many refused messages as the limit allows before the host disconnects the peer.
    // Suit 7 does not exist, so the reason is the same each time and can be counted below.
    for (int i = 0; i < vantor::NetLimits::kMaxRefusals; ++i) me->CallCmdsetTrump(7);
    // Frames go on here, so the commands go out and the end is seen.
    std::optional<int> code;
    // A deadline of now() makes each call a single look at the host, so frames of the joiner run
    // in between. A blocking wait would keep the queued commands from going out, and the host
    // would not see them.
    joiner.runUntil([&] { return (code = host.wait(std::chrono::steady_clock::now())).has_value(); }, deadline);
    const std::string err = host.err();
    EXPECT_EQ(code, std::optional<int>(1)) << err;
    EXPECT_EQ(timesIn(err, "CmdsetTrump: trump 7: no such suit"), vantor::NetLimits::kMaxRefusals);
    // The order matters: the disconnection is logged with its count, the bet goes back, and the
    // match ends with the message used for a player who has gone.
    expectInOrder(err,
                  {"network: disconnecting 127.0.0.1:", "after 16 refused messages",
                   "the bet of 500 is returned",
                   "lan: the match ended before its games did: \"The other player has left\"; back at the menu"},
                  "host");
    // The host: its bet back, no game counted.
    EXPECT_EQ(storedInt(root_ / "host", "coins"), 10000);
    EXPECT_EQ(storedInt(root_ / "host", "match"), 0);
    // The joining machine sees its connection end and gets its bet back too.
    EXPECT_TRUE(joiner.runUntil([&] { return vantor::UserProfileManager::Coins() == 10000; }, deadline))
        << vantor::UserProfileManager::Coins();
}

}  // namespace
