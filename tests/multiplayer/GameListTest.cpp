// The lobby of "MultiplayerGame" listening (or hosting) on a free loopback
// discovery port, fed announcements by the test from loopback addresses of
// its choosing: the list by name, what leaves it, what bounds it, the row
// that does not answer, and the host that hears another host.

#include "engine/EventSystem.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Selectable.h"
#include "engine/Text.h"
#include "multiplayer/NetDiscovery.h"
#include "multiplayer/NetManager.h"
#include "net/Session.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

std::uint16_t freeUdpPort() {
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

// Sends datagrams to a discovery port from one loopback address (the whole
// of 127/8 is this machine's, so each address stands for another host).
class Announcer {
public:
    Announcer(const std::string& from, std::uint16_t toPort) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        to_.sin_family = AF_INET;
        to_.sin_port = htons(toPort);
        to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~Announcer() { ::close(fd_); }
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;
    bool send(const std::string& payload) const {
        return bound_ && ::sendto(fd_, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to_),
                                  sizeof to_) == static_cast<ssize_t>(payload.size());
    }

private:
    int fd_ = -1;
    bool bound_ = false;
    sockaddr_in to_{};
};

class GameListTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<HeadlessDriver>(EngineOptions{}, frameSeconds_);
        SceneCatalog::registerAll(driver_->engine());
        Log::addSink(log_);
        ASSERT_TRUE(driver_->loadScene("MultiplayerGame"));
        lobby_ = driver_->engine().findObjectOfType<NetManager>();
        ASSERT_NE(lobby_, nullptr);
        discovery_ = driver_->engine().findObjectOfType<NetDiscovery>();
        ASSERT_NE(discovery_, nullptr);
        lobby_->sessionPort = 0;  // a free one
        lobby_->discoveryPort = freeUdpPort();
        lobby_->broadcastAddress = "127.255.255.255";
    }
    void TearDown() override {
        driver_.reset();
        Log::removeSink(log_);
    }
    void join() {
        lobby_->Join();
        ASSERT_EQ(lobby_->state(), NetManager::State::Looking);
    }
    // The labels of the rows shown, top to bottom.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < NetDiscovery::kMaxGames; ++i)
            if (GameObject* row = driver_->find("GameRow" + std::to_string(i)))
                out.push_back(row->getComponentInChildren<Text>()->text);
        return out;
    }
    std::string row(std::size_t i) const { return "GameRow" + std::to_string(i); }
    // Frames until the lobby's own session has an answer; real time, as the
    // transport's give-up is, bounded so a broken run ends.
    bool stepUntil(const std::function<bool()>& done, const std::function<void()>& eachSecond) {
        for (int i = 0; i < 1500; ++i) {
            if (done()) return true;
            if (i % 10 == 0 && eachSecond) eachSecond();
            driver_->step();
            lobby_->session().waitForInput(std::chrono::milliseconds(10));
        }
        return done();
    }

    float frameSeconds_ = 0.1f;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    std::unique_ptr<HeadlessDriver> driver_;
    NetManager* lobby_ = nullptr;
    NetDiscovery* discovery_ = nullptr;
};

TEST_F(GameListTest, GamesHeardAreListedByNameOldAnnouncementsByAddressAndTheSilentOnesLeave) {
    join();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(lobby_->statusText(), NetManager::kLooking);
    const std::uint16_t port = lobby_->discoveryPort;
    Announcer alice("127.0.0.2", port), bob("127.0.0.3", port), old("127.0.0.4", port), other("127.0.0.5", port);
    auto announceNamed = [&] {
        ASSERT_TRUE(alice.send("VANTOR 1 41001 Alice Liddell"));
        ASSERT_TRUE(bob.send("VANTOR 1 7777 Bob"));
    };
    announceNamed();
    ASSERT_TRUE(old.send("VANTOR 1 7777"));
    // Another version of the game, and a word that is not ours: not games.
    ASSERT_TRUE(other.send("VANTOR 2 7777 Eve"));
    ASSERT_TRUE(other.send("VANTORX 1 7777 Eve"));
    driver_->step();
    // A port only shown where it is not the usual one.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alice Liddell   127.0.0.2:41001", "Bob   127.0.0.3", "127.0.0.4"}));
    EXPECT_EQ(lobby_->statusText(), NetManager::kPickAGame);
    EXPECT_EQ(lobby_->state(), NetManager::State::Looking) << "nothing is joined without a pick";
    EXPECT_TRUE(driver_->clickable(row(0)));

    // Heard again: no second row; a new name is taken.
    ASSERT_TRUE(bob.send("VANTOR 1 7777 Bobby"));
    driver_->step();
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[1], "Bobby   127.0.0.3");

    // Five seconds in which only the named two go on announcing.
    for (int second = 0; second < 5; ++second) {
        announceNamed();
        driver_->runSeconds(1);
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alice Liddell   127.0.0.2:41001", "Bob   127.0.0.3"}));
    // Then nobody.
    driver_->runSeconds(NetDiscovery::kForgetAfter + 0.5);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(lobby_->statusText(), NetManager::kLooking);
}

TEST_F(GameListTest, AnAnnouncedNameIsCleanedAndBoundedAndAnOverlongDatagramIsNoGame) {
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"controls", "Ann\a\n\x1b[31mMarie\x7f", "Ann[31mMarie"},
        {"direction override and zero width", "Zo\xC3\xAB\xE2\x80\xAE!\xE2\x80\x8B", "Zo\xC3\xAB!"},
        {"broken bytes", "B\xFFo\xC0\x80" "b", "Bob"},
        {"1000 bytes", std::string(1000, 'x'), std::string(20, 'x')},
        {"only controls", "\x01\x02", ""},
    };
    join();
    int n = 2;
    for (const Case& c : cases) {
        const std::string from = "127.0.0." + std::to_string(n++);
        Announcer a(from, lobby_->discoveryPort);
        ASSERT_TRUE(a.send("VANTOR 1 7777 " + c.name)) << c.what;
        driver_->step();
        const NetDiscovery::Game* g = discovery_->find(from, 7777);
        ASSERT_NE(g, nullptr) << c.what;
        EXPECT_EQ(g->name, c.shown) << c.what;
        EXPECT_EQ(g->shownName(), c.shown.empty() ? from : c.shown) << c.what;
    }
    EXPECT_EQ(rows().size(), cases.size());
    for (const std::string& r : rows()) EXPECT_LE(r.size(), 20u + 3 + 15) << r;

    log_->clear();
    Announcer big("127.0.0.50", lobby_->discoveryPort);
    ASSERT_TRUE(big.send("VANTOR 1 7777 " + std::string(NetworkDiscovery::kMaxPayload, 'y')));
    driver_->step();
    EXPECT_EQ(discovery_->find("127.0.0.50", 7777), nullptr);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "ignored a broadcast from 127.0.0.50: VANTOR 1 7777 yyy"));
}

TEST_F(GameListTest, AFloodFromManyAddressesKeepsTheListBoundedAndTheLogShort) {
    join();
    Announcer real("127.0.0.2", lobby_->discoveryPort);
    const int perFrame = 20, frames = 25;  // 500 hosts in two and a half seconds
    log_->clear();
    // A host that has been announcing for a second before the flood.
    ASSERT_TRUE(real.send("VANTOR 1 7777 Real"));
    driver_->runSeconds(1);
    std::size_t most = 0;
    for (int f = 0; f < frames; ++f) {
        // The real host once a second, as hosts announce.
        if (f % 10 == 0) {
            ASSERT_TRUE(real.send("VANTOR 1 7777 Real"));
        }
        for (int i = 0; i < perFrame; ++i) {
            Announcer a("127.0." + std::to_string(1 + (f * perFrame + i) / 250) + "." +
                            std::to_string((f * perFrame + i) % 250 + 1),
                        lobby_->discoveryPort);
            ASSERT_TRUE(a.send("VANTOR 1 7777 Flood"));
        }
        driver_->step();
        most = std::max(most, discovery_->games().size());
        EXPECT_LE(rows().size(), NetDiscovery::kMaxGames);
        EXPECT_NE(discovery_->find("127.0.0.2", 7777), nullptr) << "the flood pushed out the host at frame " << f;
    }
    driver_->runSeconds(1.5);  // what the log still counts is said
    EXPECT_EQ(most, NetDiscovery::kMaxGames);
    // Every new game is counted, in about one line a second.
    int lines = 0, counted = 0;
    const std::string many = "network: discovery: ";
    for (const auto& e : log_->entries()) {
        if (e.message.rfind("Received broadcast from: ", 0) == 0) {
            ++lines;
            ++counted;
        } else if (e.message.rfind(many, 0) == 0 && e.message.find(" new games heard") != std::string::npos) {
            ++lines;
            counted += std::stoi(e.message.substr(many.size()));
        }
    }
    EXPECT_EQ(counted, perFrame * frames + 1);
    EXPECT_LE(lines, 5) << "more than one line a second";
}

// A hundred frames a second, as a window runs.
class GameListFloodTest : public GameListTest {
protected:
    GameListFloodTest() { frameSeconds_ = 0.01f; }
};

// A host that starts announcing while 10,000 made-up games a second arrive
// (each heard once, from 50 addresses and ever new ports): it is listed from
// its second announcement on, on a row that no longer moves, the list stays
// bounded and the log says about one line a second.
TEST_F(GameListFloodTest, AHostStartingDuringAFloodIsListedOnARowThatStays) {
    join();
    std::vector<std::unique_ptr<Announcer>> flood;
    for (int i = 0; i < 50; ++i)
        flood.push_back(std::make_unique<Announcer>("127.0.1." + std::to_string(i + 1), lobby_->discoveryPort));
    Announcer real("127.0.0.2", lobby_->discoveryPort);
    const int perFrame = 100, frames = 300, realFrom = 50;  // three seconds; the host from half a second on
    log_->clear();
    int sent = 0;
    std::optional<std::string> realRow;
    for (int f = 0; f < frames; ++f) {
        if (f >= realFrom && (f - realFrom) % 100 == 0) {
            ASSERT_TRUE(real.send("VANTOR 1 7777 Real"));
        }
        for (int i = 0; i < perFrame; ++i, ++sent) {
            ASSERT_TRUE(flood[static_cast<std::size_t>(sent % 50)]->send(
                "VANTOR 1 " + std::to_string(1024 + sent / 50) + " Flood"));
        }
        driver_->step();
        ASSERT_LE(discovery_->games().size(), NetDiscovery::kMaxGames);
        if (f <= realFrom + 100) continue;
        // From the second announcement on: listed, on the same row.
        const auto& games = discovery_->games();
        const auto at = std::find_if(games.begin(), games.end(),
                                     [](const NetDiscovery::Game& g) { return g.address == "127.0.0.2"; });
        ASSERT_NE(at, games.end()) << "the flood pushed out the host at frame " << f;
        const auto index = static_cast<std::size_t>(at - games.begin());
        if (!realRow) realRow = row(index);
        EXPECT_EQ(row(index), *realRow) << "the host's row moved at frame " << f;
        ASSERT_GT(rows().size(), index);
        EXPECT_EQ(rows()[index], "Real   127.0.0.2");
        EXPECT_TRUE(driver_->clickable(*realRow));
    }
    driver_->runSeconds(1.5);
    int lines = 0;
    for (const auto& e : log_->entries())
        if (e.message.rfind("Received broadcast from: ", 0) == 0 || e.message.find(" new games heard") != std::string::npos)
            ++lines;
    EXPECT_LE(lines, 6) << "more than one line a second";
}

TEST_F(GameListTest, ARowThatDoesNotAnswerSaysSoAndEveryRowStaysPickable) {
    join();
    // Nothing listens on this port at 127.0.0.2.
    const std::uint16_t dead = freeUdpPort();
    Session real;
    std::string error;
    ASSERT_TRUE(real.startHost(0, error)) << error;
    Announcer spoof("127.0.0.2", lobby_->discoveryPort), host("127.0.0.1", lobby_->discoveryPort);
    auto announce = [&] {
        ASSERT_TRUE(spoof.send("VANTOR 1 " + std::to_string(dead) + " Mallory"));
        ASSERT_TRUE(host.send("VANTOR 1 " + std::to_string(real.port()) + " Ann"));
    };
    // Heard for a few seconds, nothing is joined by itself.
    for (int second = 0; second < 3; ++second) {
        announce();
        driver_->runSeconds(1);
    }
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(lobby_->state(), NetManager::State::Looking);

    ASSERT_TRUE(driver_->click(row(0)));
    EXPECT_EQ(lobby_->state(), NetManager::State::Connecting);
    EXPECT_EQ(lobby_->statusText(), "Connecting to Mallory...");
    EXPECT_TRUE(driver_->clickable(row(1))) << "the other rows stay pickable while one is tried";
    ASSERT_TRUE(stepUntil([&] { return lobby_->state() == NetManager::State::Looking; }, announce))
        << lobby_->statusText();
    EXPECT_EQ(lobby_->statusText(), "Mallory did not answer. Pick another game.");
    EXPECT_EQ(rows()[0], "Mallory   127.0.0.2:" + std::to_string(dead) + " (no answer)");
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "network: could not connect to 127.0.0.2:"));

    // The failed row may be tried again; the other is reached.
    ASSERT_TRUE(driver_->click(row(0)));
    EXPECT_EQ(lobby_->state(), NetManager::State::Connecting);
    // By keyboard: Tab to the row, Return.
    auto focused = [&] {
        Selectable* s = EventSystem::selected();
        return s && driver_->find(row(1)) == &s->gameObject();
    };
    for (int i = 0; i < 20 && !focused(); ++i) driver_->pressKey(Key::Tab);
    ASSERT_TRUE(focused());
    driver_->pressKey(Key::Enter);
    EXPECT_EQ(lobby_->statusText(), "Connecting to Ann...");
    EXPECT_EQ(lobby_->networkAddress, "127.0.0.1");
    EXPECT_EQ(lobby_->networkPort, real.port());
    ASSERT_TRUE(stepUntil(
        [&] {
            real.beforeUpdate();
            return real.connections().size() == 1;
        },
        announce));
}

TEST_F(GameListTest, AHostThatHearsAnotherHostSaysSoAndJoinsItOnAPress) {
    lobby_->HostGame();
    ASSERT_EQ(lobby_->state(), NetManager::State::Hosting);
    // Its own announcements come back to it and are no other host.
    driver_->runSeconds(3);
    EXPECT_TRUE(discovery_->games().empty());
    EXPECT_EQ(driver_->find("OtherHostText"), nullptr);
    EXPECT_EQ(driver_->find("JoinOtherHostButton"), nullptr);
    EXPECT_TRUE(rows().empty()) << "a host lists no rows to join";

    Announcer bob("127.0.0.2", lobby_->discoveryPort);
    ASSERT_TRUE(bob.send("VANTOR 1 41002 Bob"));
    driver_->step();
    EXPECT_EQ(driver_->text("OtherHostText"), "Bob is also hosting a game here. Join it instead?");
    EXPECT_TRUE(driver_->clickable("JoinOtherHostButton"));
    EXPECT_EQ(lobby_->statusText(), "Waiting for the other player...");
    // Gone quiet: the notice goes.
    driver_->runSeconds(NetDiscovery::kForgetAfter + 0.5);
    EXPECT_EQ(driver_->find("OtherHostText"), nullptr);

    ASSERT_TRUE(bob.send("VANTOR 1 41002 Bob"));
    driver_->step();
    ASSERT_TRUE(driver_->click("JoinOtherHostButton"));
    EXPECT_EQ(lobby_->state(), NetManager::State::Connecting);
    EXPECT_FALSE(lobby_->session().isServerActive()) << "this machine no longer hosts";
    EXPECT_EQ(lobby_->networkAddress, "127.0.0.2");
    EXPECT_EQ(lobby_->networkPort, 41002);
    EXPECT_EQ(lobby_->statusText(), "Connecting to Bob...");
    EXPECT_EQ(driver_->find("OtherHostText"), nullptr);
}

// Announcements of this host's own game sent from another socket of this
// machine are no other host: nothing offers to leave the game to join it.
// Another port on this machine is one.
TEST_F(GameListTest, AHostIgnoresItsOwnGameAnnouncedByAnother) {
    lobby_->sessionPort = freeUdpPort();
    lobby_->HostGame();
    ASSERT_EQ(lobby_->state(), NetManager::State::Hosting);
    const std::string own = std::to_string(lobby_->session().port());
    ASSERT_EQ(own, std::to_string(lobby_->sessionPort));
    struct Case {
        const char* from;
        std::string payload;
        bool otherHost;
    };
    const Case cases[] = {
        {"127.0.0.1", "VANTOR 1 " + own + " Mallory", false},
        {"127.0.0.9", "VANTOR 1 " + own, false},
        {"127.0.0.1", "VANTOR 1 " + std::to_string(lobby_->sessionPort == 65535 ? 65534 : 65535) + " Bob", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        Announcer spoof(c.from, lobby_->discoveryPort);
        ASSERT_TRUE(spoof.send(c.payload));
        driver_->step();
        EXPECT_EQ(driver_->find("OtherHostText") != nullptr, c.otherHost);
        EXPECT_EQ(lobby_->state(), NetManager::State::Hosting);
    }
}

}  // namespace
}  // namespace vantor
