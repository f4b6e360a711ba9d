/*
 * Runs a host and a joining device side by side and checks how players, commands, client calls,
 * targeted calls and synced variables pass between them. Most cases act on one side's TestThing,
 * then pump both sessions until the other side shows the effect; ran tells which bodies ran, while
 * Level, Label and Flag tell which values arrived. Object 1000 is the host's own player and 1001
 * the joining device's, and the cases rely on that numbering. The last two cases use bare sessions
 * to check failures to listen and to connect.
 */
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetLimits.h"
#include "net/NetLog.h"
#include "net/NetRegistry.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace vantor::test {
namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log);
        ASSERT_TRUE(pair.start());
    }
    void TearDown() override { Log::removeSink(log); }

    // This member hides the free function of the same name, so the call inside has to be qualified
    // with test::.
    bool pumpUntil(const std::function<bool()>& done) { return test::pumpUntil({&pair.host, &pair.client}, done); }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    SessionPair pair;
};

TEST_F(SessionTest, HostsOwnPlayerComesFirstAndEachDeviceKnowsItsOwn) {
    ASSERT_EQ(pair.hostPlayers.size(), 2u);
    NetworkIdentity* hostOwn = pair.host.find(1000);
    NetworkIdentity* hostOther = pair.host.find(1001);
    ASSERT_TRUE(hostOwn && hostOther);
    EXPECT_TRUE(hostOwn->isLocalPlayer());
    EXPECT_FALSE(hostOther->isLocalPlayer());
    EXPECT_TRUE(hostOwn->connectionToClient()->isLocal());
    EXPECT_FALSE(hostOther->connectionToClient()->isLocal());

    EXPECT_FALSE(pair.client.find(1000)->isLocalPlayer());
    EXPECT_TRUE(pair.client.find(1001)->isLocalPlayer());
    EXPECT_TRUE(pair.client.isClientReady());
    EXPECT_FALSE(pair.client.isServerActive());
    // There are two players but one connection: the list holds the joining device and leaves out
    // the host's local connection.
    EXPECT_EQ(pair.host.connections().size(), 1u);
}

TEST_F(SessionTest, CommandsRunOnTheHostAndTheirVariablesComeBack) {
    TestThing* own = pair.clientThing(1001);
    own->CallCmdPoke(5, "hi");
    EXPECT_TRUE(own->ran.empty()) << "a joining device only sends";
    // Level is set by the body on the host and then synced back. Once it reads 5 here the command
    // has already run there, so the next check needs no wait of its own.
    ASSERT_TRUE(pumpUntil([&] { return own->Level == 5; }));
    EXPECT_EQ(pair.hostThing(1001)->ran, std::vector<std::string>{"CmdPoke 5 hi"});

    // The host's own command runs at once, and nothing reaches the peer.
    TestThing* hostOwn = pair.hostThing(1000);
    hostOwn->CallCmdPoke(-1, "me");
    EXPECT_EQ(hostOwn->ran, std::vector<std::string>{"CmdPoke -1 me"});
    EXPECT_EQ(hostOwn->Level, -1);
    // The arrival of the variable marks the point by which a wrongly forwarded command would be
    // expected too, so the empty list below means something.
    ASSERT_TRUE(pumpUntil([&] { return pair.clientThing(1000)->Level == -1; }));
    EXPECT_TRUE(pair.clientThing(1000)->ran.empty());
}

// A loop waiting on the session between frames wakes for a message: the
// host handles the joining device's command after waits that each end with
// something received, not after a timeout.
TEST_F(SessionTest, AWaitingHostWakesForTheCommandThatArrives) {
    TestThing* own = pair.clientThing(1001);
    own->CallCmdPoke(7, "wake");
    // Nothing pumps the joining device in this test, so the queued command has to be pushed out by
    // hand.
    pair.client.flush();
    TestThing* onHost = pair.hostThing(1001);
    // Other traffic may wake the host before the command does, so several waits are allowed. Each
    // must end with input, and the count of 20 keeps the loop from running forever.
    for (int waits = 0; onHost->ran.empty(); ++waits) {
        ASSERT_LT(waits, 20) << "the command never came";
        ASSERT_TRUE(pair.host.waitForInput(std::chrono::seconds(10))) << "woke with nothing received";
        pair.host.receive();
    }
    EXPECT_EQ(onHost->ran, std::vector<std::string>{"CmdPoke 7 wake"});
}

TEST_F(SessionTest, ClientCallsRunOnBothDevicesAfterTheVariablesSetBeforeThem) {
    TestThing* host = pair.hostThing(1001);
    // The order of these two lines is the point: the recorded line includes the level at the time
    // of the call, so a device that ran the call before applying the update would record level 0.
    host->NetworkLevel(9);
    host->CallRpcShout({3, 14}, true);
    EXPECT_EQ(host->ran, std::vector<std::string>{"RpcShout 3,14 1 level 9"}) << "the host's own client runs it at once";
    TestThing* client = pair.clientThing(1001);
    ASSERT_TRUE(pumpUntil([&] { return !client->ran.empty(); }));
    EXPECT_EQ(client->ran, std::vector<std::string>{"RpcShout 3,14 1 level 9"});
}

TEST_F(SessionTest, TargetedCallsRunOnlyOnTheirDevice) {
    TestThing* hostSide = pair.hostThing(1001);
    const NetConnectionRef remote = pair.host.find(1001)->connectionToClient();
    hostSide->CallTargetWhisper(remote, 4);
    EXPECT_TRUE(hostSide->ran.empty());
    TestThing* client = pair.clientThing(1001);
    ASSERT_TRUE(pumpUntil([&] { return !client->ran.empty(); }));
    EXPECT_EQ(client->ran, std::vector<std::string>{"TargetWhisper 4 to-server"});

    TestThing* hostOwn = pair.hostThing(1000);
    // Through the local connection the body runs at once, without pumping, and still sees a
    // connection to the server, as it would on a remote device.
    hostOwn->CallTargetWhisper(pair.host.localConnection(), 2);
    EXPECT_EQ(hostOwn->ran, std::vector<std::string>{"TargetWhisper 2 to-server"});
}

TEST_F(SessionTest, CallsOnTheWrongSideAreRefusedWithTheirLines) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    TestThing* client = pair.clientThing(1001);
    TestThing* host = pair.hostThing(1001);
    auto looseObject = GameObject::create("loose");  // no identity, no session
    TestThing& loose = *looseObject->addComponent<TestThing>();
    const std::vector<Case> cases = {
        {"client call on the joining device", [&] { client->CallRpcShout({1, 8}, false); },
         "RPC Function RpcShout called on client."},
        {"targeted call on the joining device", [&] { client->CallTargetWhisper(pair.client.connectionToServer(), 1); },
         "TargetRPC Function TargetWhisper called on client."},
        {"targeted call to a connection to the host", [&] { host->CallTargetWhisper(pair.client.connectionToServer(), 1); },
         "TargetRPC Function TargetWhisper called on connection to server"},
        {"command with no session", [&] { loose.CallCmdPoke(1, "x"); }, "Command function CmdPoke called on server."},
    };
    for (const Case& c : cases) {
        log->clear();
        c.call();
        EXPECT_TRUE(log->contains(LogLevel::Error, c.line)) << c.what;
    }
    // The error lines appear during the calls themselves. These rounds are for the opposite check:
    // a refused call that was sent all the same would have time to arrive.
    pair.pump(200);
    EXPECT_TRUE(client->ran.empty());
    EXPECT_TRUE(host->ran.empty());
}

TEST_F(SessionTest, OnlyChangedVariablesTravelAndAJoiningDevicesSettersStayLocal) {
    TestThing* host = pair.hostThing(1000);
    TestThing* client = pair.clientThing(1000);
    host->NetworkLabel("Ana");
    ASSERT_TRUE(pumpUntil([&] { return client->Label == "Ana"; }));
    EXPECT_EQ(client->Level, 0);

    // The host's Level stays 0, so an update carrying every variable would overwrite 77. Waiting
    // for Flag proves that an update was applied in between.
    client->NetworkLevel(77);  // the local copy only
    host->NetworkFlag(true);
    ASSERT_TRUE(pumpUntil([&] { return client->Flag; }));
    EXPECT_EQ(host->Level, 0);
    EXPECT_EQ(client->Level, 77) << "an update without the Level bit leaves the local copy";
}

TEST_F(SessionTest, ALeavingDeviceLosesItsPlayerAndTheClientHearsTheHostGo) {
    bool clientHeard = false;
    pair.client.hooks().clientDisconnect = [&](const NetConnectionRef&) { clientHeard = true; };
    pair.client.stopClient();
    ASSERT_TRUE(pumpUntil([&] { return pair.host.find(1001) == nullptr; }));
    EXPECT_EQ(pair.hostObjects.size(), 1u);
    EXPECT_EQ(pair.clientObjects.size(), 0u) << "a stopped client removes what the host spawned";

    std::string error;
    ASSERT_TRUE(pair.client.startClient("127.0.0.1", pair.host.port(), error));
    // The device that comes back is a new player to the host and gets 1002; the number 1001 is not
    // used again.
    ASSERT_TRUE(pumpUntil([&] { return pair.client.find(1000) && pair.client.find(1002); }));
    pair.host.stopHost();
    ASSERT_TRUE(pumpUntil([&] { return clientHeard; }));
    EXPECT_FALSE(pair.client.isClientActive());
}

TEST(SessionPortTest, APortInUseIsAClearFailure) {
    Session first;
    Session second;
    std::string error;
    // Port 0 lets the system pick a free one, which port() then reports. The first session has to
    // keep running while the second tries the same number.
    ASSERT_TRUE(first.startHost(0, error)) << error;
    EXPECT_FALSE(second.startHost(first.port(), error));
    EXPECT_NE(error.find("port " + std::to_string(first.port()) + " is in use"), std::string::npos) << error;
    EXPECT_FALSE(second.isActive());
}

TEST(SessionConnectTest, AClientWithNobodyToAnswerGivesUp) {
    // An injected clock is not enough here: ENet's own retransmission timer
    // decides, so the limit is ENet's (five seconds) and this is the one
    // slow case of the suite.
    Session probe;
    std::string error;
    ASSERT_TRUE(probe.startHost(0, error));
    const std::uint16_t port = probe.port();
    probe.stopHost();  // the port is now free and nobody answers on it

    Session client;
    std::string why;
    client.hooks().clientConnectFailed = [&](const std::string& reason) { why = reason; };
    // Starting succeeds although nobody listens, because it only begins the attempt. The failure
    // comes later, through the hook, while the session is pumped.
    ASSERT_TRUE(client.startClient("127.0.0.1", port, error));
    ASSERT_TRUE(pumpUntil({&client}, [&] { return !why.empty(); }, 50000000));
    EXPECT_NE(why.find("no answer"), std::string::npos) << why;
    EXPECT_FALSE(client.isClientActive());
}

}  // namespace
}  // namespace vantor::test
