// The lobby of "MultiplayerGame" hosting on a free loopback port, with raw
// peers built on net/ in the joining device's place: numbering, the set-up
// hand-over, the profile answer and what a hostile or third device gets.

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Text.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/NetManager.h"
#include "multiplayer/Player.h"
#include "net/NetMessage.h"
#include "net/NetReader.h"
#include "net/NetWriter.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

using test::pumpUntil;
using test::RawPeer;

// Loads the multiplayer scene without a screen for each test and plays the second device by hand.
// Tests advance the host by pumping session() or stepping driver_, and read what reached the peer
// by polling it, so both ends must be driven before a result is checked.
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<HeadlessDriver>();
        SceneCatalog::registerAll(driver_->engine());
        Log::addSink(log_);
        // Written before loadProfile() so that the profile picks them up; the first test expects
        // this name and picture 3 on the host's player.
        driver_->engine().settings().setString("UeserName", "Hosting Ann");
        driver_->engine().settings().setInt("DP", 3);
        UserProfileManager::loadProfile();
        ASSERT_TRUE(driver_->loadScene("MultiplayerGame"));
        lobby_ = driver_->engine().findObjectOfType<NetManager>();
        ASSERT_NE(lobby_, nullptr);
        lobby_->sessionPort = 0;  // a free one
        lobby_->discoveryPort = 0;
        lobby_->broadcastAddress = "127.255.255.255";
    }
    void TearDown() override {
        // The driver goes first so that messages logged while the scene is torn down still reach
        // log_. lobby_ points into that scene and must not be used afterwards.
        driver_.reset();
        Log::removeSink(log_);
    }
    Session& session() { return lobby_->session(); }
    Player* player(int id) {
        for (GameObject* o : driver_->engine().findGameObjectsWithTag(Player::kTag))
            if (auto* p = o->getComponent<Player>(); p && p->ClientId == id) return p;
        return nullptr;
    }
    // Hosts, then a raw peer joins and asks for its player.
    bool hostAndJoin(RawPeer& peer) {
        lobby_->HostGame();
        driver_->step();
        if (!peer.join(session(), session().port())) return false;
        NetWriter w;
        w.writeUInt(0);
        peer.sendFrame(NetMessageType::AddPlayer, w);
        // Sending the request is not enough, because the host handles it while being pumped. The
        // join counts as done once a player with ClientId 2 exists; false means the wait gave up.
        return pumpUntil({&session()}, [&] { return player(2) != nullptr; });
    }
    // A targeted or client call the peer received, by identifier.
    static bool received(RawPeer& peer, std::uint32_t id) {
        // Scans the peer's frames from the start and removes none here, so calls can be looked for
        // in any order. The identifier is the first unsigned integer of an Rpc payload.
        peer.poll();
        for (const auto& f : peer.frames()) {
            if (f.type != static_cast<std::uint16_t>(NetMessageType::Rpc)) continue;
            NetReader r(f.payload);
            if (r.readUInt() == id) return true;
        }
        return false;
    }
    // The payload is the command identifier, the netId of the player addressed, then the raw
    // argument bytes. The test picks netId freely, so it can aim a command at a player the peer
    // does not own.
    void sendCommand(RawPeer& peer, std::uint32_t id, std::uint32_t netId, const NetWriter& args) {
        NetWriter w;
        w.writeUInt(id);
        w.writeUInt(netId);
        w.writeBytes(args.bytes());
        peer.sendFrame(NetMessageType::Command, w);
    }
    // The write order is the contract with the reader: the first test sees dp arrive as
    // PlayerImage, coins as Coins and the closing 150 as WinCoins.
    static NetWriter profile(const std::string& name, int dp, int coins) {
        NetWriter w;
        w.writeInt(dp);
        w.writeText(name);
        w.writeInt(coins);
        w.writeInt(2);
        w.writeInt(1);
        w.writeInt(150);
        return w;
    }

    // Shared with Log while registered. Tests clear it before an action so that a later match must
    // come from that action.
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    std::unique_ptr<HeadlessDriver> driver_;
    NetManager* lobby_ = nullptr;
};

// Follows one joiner from the connection to the first bet. The profile answer is sent after the
// host's request has been seen by the peer, because an answer without an open request is refused,
// as the last part shows.
TEST_F(LobbyTest, HostIsPlayerOneTheJoinerTwoAndTheSetUpAsksForTheProfile) {
    UserProfileManager::setCoins(10000);  // enough for the first game
    // Before the match the coin captions have no numbers to explain.
    for (const char* caption : {"BalanceCaptionText", "PotCaptionText"}) {
        ASSERT_NE(driver_->findComponent<Text>(caption), nullptr) << caption;
        EXPECT_FALSE(driver_->findComponent<Text>(caption)->visible()) << caption;
    }
    RawPeer peer;
    ASSERT_TRUE(hostAndJoin(peer));
    EXPECT_EQ(lobby_->statusText(), "Starting the game...");
    EXPECT_EQ(lobby_->clientCount, 2);
    ASSERT_NE(player(1), nullptr);
    EXPECT_TRUE(player(1)->isLocalPlayer());
    EXPECT_FALSE(player(2)->isLocalPlayer());
    EXPECT_TRUE(log_->contains("First Player Has been Joined"));
    EXPECT_TRUE(log_->contains("Second Player Is Joined Now"));
    EXPECT_TRUE(log_->contains("calling RpcSetup"));
    // The host published its own profile directly.
    EXPECT_EQ(player(1)->PlayerName, "Hosting Ann");
    EXPECT_EQ(player(1)->PlayerImage, 3);
    ASSERT_TRUE(pumpUntil({&session()}, [&] { return received(peer, Player::kTargetRpcTargetSetName); }));
    EXPECT_TRUE(received(peer, Player::kTargetRpcTargetSetPosition));

    // The answer, with a name over the bound and negative counts.
    const std::string longName(80, 'b');
    // The 80 characters are cut to kMaxNameLength and -40 coins become 0, while picture 5 and the
    // 150 arrive unchanged: a field out of range is adjusted and does not sink the whole answer.
    sendCommand(peer, Player::kCmdCmdSetName, player(2)->netId(), profile(longName, 5, -40));
    ASSERT_TRUE(pumpUntil({&session()}, [&] { return player(2)->profileKnown(); }));
    EXPECT_EQ(player(2)->PlayerName, std::string(Player::kMaxNameLength, 'b'));
    EXPECT_EQ(player(2)->PlayerImage, 5);
    EXPECT_EQ(player(2)->Coins, 0);
    EXPECT_EQ(player(2)->WinCoins, 150);

    // The first game starts: the lobby's status line leaves the table.
    auto* gc = MultiPlayerGameController::instance.get();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(driver_->runUntil([&] { return gc->betsPaid() > 0; }, 20)) << "no game started";
    EXPECT_EQ(lobby_->statusText(), "");
    EXPECT_EQ(driver_->find("StatusText"), nullptr) << "the status line is hidden";
    for (const char* caption : {"BalanceCaptionText", "PotCaptionText"})
        EXPECT_TRUE(driver_->findComponent<Text>(caption)->visible()) << caption;

    // A second answer nobody asked for changes nothing.
    log_->clear();
    // Picture 1 and 99999 coins differ from the stored 5 and 0, so an applied answer would show.
    // The wait is for the refusal in the log, since unchanged fields could also mean that the
    // command had not arrived yet.
    sendCommand(peer, Player::kCmdCmdSetName, player(2)->netId(), profile("Mallory", 1, 99999));
    ASSERT_TRUE(pumpUntil({&session()}, [&] { return log_->contains("the profile was not asked for"); }));
    EXPECT_EQ(player(2)->PlayerImage, 5);
    EXPECT_EQ(player(2)->Coins, 0);
}

TEST_F(LobbyTest, CommandsOnTheHostsPlayerAndMatchMovesOutsideAGameAreRefused) {
    RawPeer peer;
    ASSERT_TRUE(hostAndJoin(peer));
    const std::string hostName = player(1)->PlayerName;
    log_->clear();
    // The command and its arguments are well formed; the netId of player 1 is what gets it
    // refused.
    sendCommand(peer, Player::kCmdCmdSetName, player(1)->netId(), profile("Mallory", 1, 5));
    ASSERT_TRUE(pumpUntil({&session()}, [&] { return log_->contains("which is not its own player"); }));
    EXPECT_EQ(player(1)->PlayerName, hostName);
    NetWriter suite;
    suite.writeInt(2);
    sendCommand(peer, Player::kCmdCmdsetTrump, player(2)->netId(), suite);
    ASSERT_TRUE(pumpUntil({&session()}, [&] { return log_->contains("CmdsetTrump: "); }));
    EXPECT_EQ(lobby_->clientCount, 2);
}

TEST_F(LobbyTest, AThirdDeviceIsToldTheGameIsFull) {
    RawPeer second;
    ASSERT_TRUE(hostAndJoin(second));
    RawPeer third;
    // Connecting and greeting are separate steps here because the expected reply is Refuse, not a
    // completed join.
    ASSERT_TRUE(third.connect(session(), session().port()));
    third.sendHello();
    std::string reason;
    ASSERT_TRUE(pumpUntil({&session()}, [&] {
        third.poll();
        for (const auto& f : third.frames())
            if (f.type == static_cast<std::uint16_t>(NetMessageType::Refuse)) {
                NetReader r(f.payload);
                reason = r.readText();
                return true;
            }
        return false;
    }));
    EXPECT_EQ(reason, NetManager::kFullGame);
    EXPECT_EQ(lobby_->clientCount, 2);
    // The host's own player has no entry in connections(), so two clients mean one connection; a
    // second entry would be the third device still attached.
    EXPECT_EQ(session().connections().size(), 1u);
}

TEST_F(LobbyTest, APortInUseIsSaidOnTheStatusLineAndTheLobbyStaysIdle) {
    // Another program holding the port.
    Session squatter;
    std::string error;
    ASSERT_TRUE(squatter.startHost(0, error)) << error;
    lobby_->sessionPort = squatter.port();
    lobby_->HostGame();
    EXPECT_EQ(lobby_->state(), NetManager::State::Idle);
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // check that leaves the rest of the text open.
    EXPECT_EQ(lobby_->statusText().rfind("Can't host on port " + std::to_string(squatter.port()), 0), 0u)
        << lobby_->statusText();
    EXPECT_TRUE(log_->contains("network: can't host on port"));
    driver_->step();
    EXPECT_TRUE(driver_->clickable("HostButton"));
    EXPECT_FALSE(session().isActive());
}

TEST_F(LobbyTest, CancelWhileNothingRunsStillLeavesForTheMenu) {
    lobby_->Cancle();
    ASSERT_TRUE(driver_->runUntil([&] { return driver_->engine().activeSceneName() == "Menu"; }, 10));
}

TEST_F(LobbyTest, JoinByAddressRefusesWhatIsNotAnAddress) {
    // An empty text, a host name with trailing junk, a first number above 255 and an address of
    // three numbers: each must be refused without starting a session.
    for (const char* bad : {"", "localhost; rm -rf /", "300.1.1.1", "1.2.3"}) {
        lobby_->JoinAddress(bad);
        EXPECT_EQ(lobby_->state(), NetManager::State::Idle) << bad;
        EXPECT_EQ(lobby_->statusText(), "Type the host's address, like 192.168.1.20") << bad;
        EXPECT_FALSE(session().isActive());
    }
}

}  // namespace
}  // namespace vantor
