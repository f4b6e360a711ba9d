#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetLimits.h"
#include "net/NetRegistry.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

NetWriter call(std::uint32_t id, std::uint32_t object) {
    NetWriter w;
    w.writeUInt(id);
    w.writeUInt(object);
    return w;
}

// A host with its own player and a well-behaved joining device, and a raw
// peer that joined as a third device and got player 1002.
class HostilePeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log);
        ASSERT_TRUE(pair.start());
        ASSERT_TRUE(raw.join(pair.host, pair.host.port()));
        raw.askForPlayer();
        ASSERT_TRUE(pump([&] { return pair.host.find(1002) != nullptr; }));
    }
    void TearDown() override { Log::removeSink(log); }

    bool pump(const std::function<bool()>& done) {
        return pumpUntil({&pair.host, &pair.client}, [&] {
            raw.poll();
            return done();
        });
    }
    // A command on the raw peer's own object that does go through: once it
    // has run, everything sent before it has been handled.
    void sendGoodPokeAndWait(std::int32_t n) {
        NetWriter w = call(TestThing::kCmdCmdPoke, 1002);
        w.writeInt(n);
        w.writeText("ok");
        raw.sendFrame(NetMessageType::Command, w);
        ASSERT_TRUE(pump([&] { return pair.hostThing(1002)->Level == n; }));
    }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    SessionPair pair;
    RawPeer raw;
};

TEST_F(HostilePeerTest, EveryMalformedOrForeignMessageIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* line;  // part of the refusal line
    };
    auto poke = [](std::uint32_t object) {
        NetWriter w = call(TestThing::kCmdCmdPoke, object);
        w.writeInt(66);
        w.writeText("bad");
        return w;
    };
    const std::vector<Case> cases = {
        {"command on the host's player", [&] { raw.sendFrame(NetMessageType::Command, poke(1000)); },
         "on object 1000, which is not its own player"},
        {"command on the other device's player", [&] { raw.sendFrame(NetMessageType::Command, poke(1001)); },
         "on object 1001, which is not its own player"},
        {"unknown identifier", [&] { raw.sendFrame(NetMessageType::Command, call(0x12345678, 1002)); },
         "unknown command identifier 0x12345678 on object 1002"},
        {"unknown object", [&] { raw.sendFrame(NetMessageType::Command, poke(4242)); }, "on unknown object 4242"},
        {"identifier only", [&] {
             NetWriter w;
             w.writeUInt(TestThing::kCmdCmdPoke);
             raw.sendFrame(NetMessageType::Command, w);
         }, "command: truncated packed integer"},
        {"arguments cut short", [&] {
             NetWriter w = call(TestThing::kCmdCmdPoke, 1002);
             w.writeInt(66);
             raw.sendFrame(NetMessageType::Command, w);
         }, "CmdPoke: truncated"},
        {"bytes after the arguments", [&] {
             NetWriter w = poke(1002);
             w.writeByte(0);
             raw.sendFrame(NetMessageType::Command, w);
         }, "CmdPoke: bytes after the last argument"},
        {"over-long text", [&] {
             NetWriter w = call(TestThing::kCmdCmdPoke, 1002);
             w.writeInt(66);
             w.writeText(std::string(NetLimits::kMaxText + 1, 'x'));
             raw.sendFrame(NetMessageType::Command, w);
         }, "CmdPoke: text over the length bound"},
        {"oversized packet", [&] {
             NetWriter w = poke(1002);
             w.writeBytes(Bytes(NetLimits::kMaxPacket, 0));
             raw.sendFrame(NetMessageType::Command, w);
         }, "is over the bound"},
        {"frame longer than its packet", [&] { raw.sendPacket(Bytes{0x40, 0x00, 0x05, 0x00, 0x01}); },
         "message longer than its packet"},
        {"a host's message type", [&] { raw.sendFrame(NetMessageType::Rpc, call(TestThing::kRpcRpcShout, 1002)); },
         "unexpected message type 2"},
        {"a second request for a player", [&] {
             NetWriter w;
             w.writeUInt(0);
             raw.sendFrame(NetMessageType::AddPlayer, w);
         }, "a second request for a player"},
    };
    int refusals = 0;
    for (const Case& c : cases) {
        log->clear();
        c.send();
        sendGoodPokeAndWait(++refusals);
        EXPECT_TRUE(log->contains(LogLevel::Warning, std::string("refused a message from 127.0.0.1:"))) << c.what;
        EXPECT_TRUE(log->contains(LogLevel::Warning, c.line)) << c.what;
    }
    EXPECT_EQ(pair.hostThing(1000)->Level, 0);
    EXPECT_EQ(pair.hostThing(1001)->Level, 0);
    EXPECT_TRUE(pair.hostThing(1000)->ran.empty());
    EXPECT_TRUE(pair.hostThing(1001)->ran.empty());
    EXPECT_EQ(pair.hostThing(1002)->ran.size(), cases.size()) << "only the good pokes ran";
    EXPECT_FALSE(raw.disconnected());
    EXPECT_NE(pair.host.find(1002), nullptr);
}

TEST_F(HostilePeerTest, APeerThatKeepsSendingRefusedMessagesIsDropped) {
    for (int i = 0; i < NetLimits::kMaxRefusals; ++i) raw.sendFrame(NetMessageType::Command, call(0xDEAD, 1000));
    ASSERT_TRUE(pump([&] { return raw.disconnected(); }));
    EXPECT_TRUE(log->contains("after 16 refused messages"));
    EXPECT_EQ(pair.host.find(1002), nullptr) << "its player is gone";
    EXPECT_NE(pair.host.find(1001), nullptr) << "the well-behaved device stays";
    ASSERT_TRUE(pump([&] { return pair.client.find(1002) == nullptr; }));
}

TEST_F(HostilePeerTest, AFloodIsCutOffAtTheMessageRate) {
    // Three packets of 150 commands within one second of the host's clock:
    // the third would pass the rate and is refused whole.
    int sent = 0;
    for (int p = 0; p < 3; ++p) {
        Bytes packet;
        for (int i = 0; i < 150; ++i) {
            NetWriter w = call(TestThing::kCmdCmdPoke, 1002);
            w.writeInt(++sent);
            w.writeText("");
            appendFrame(packet, static_cast<std::uint16_t>(NetMessageType::Command), w.bytes());
        }
        ASSERT_LE(packet.size(), NetLimits::kMaxPacket);
        raw.sendPacket(packet);
    }
    ASSERT_TRUE(pump([&] { return log->contains("messages a second"); }));
    EXPECT_EQ(pair.hostThing(1002)->ran.size(), 300u);

    // A second later the peer may speak again.
    pair.hostClock += 1.0;
    sendGoodPokeAndWait(-5);
    EXPECT_EQ(pair.hostThing(1002)->ran.size(), 301u);
}

TEST(HostileHelloTest, DevicesTheHostWillNotTakeAreToldWhy) {
    struct Case {
        const char* what;
        std::uint32_t version;
        bool sameHash;
        bool full;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"another protocol version", NetLimits::kProtocolVersion + 1, true, false,
         "This device runs another version of the game"},
        {"other networked classes", NetLimits::kProtocolVersion, false, false,
         "This device runs another version of the game"},
        {"the game is full", NetLimits::kProtocolVersion, true, true, "This game already has two players"},
    };
    for (const Case& c : cases) {
        Session host;
        host.hooks().serverConnect = [&](const NetConnectionRef&) -> std::optional<std::string> {
            if (c.full) return std::string("This game already has two players");
            return std::nullopt;
        };
        std::string error;
        ASSERT_TRUE(host.startHost(0, error));
        RawPeer raw;
        ASSERT_TRUE(raw.connect(host, host.port())) << c.what;
        raw.sendHello(c.version, c.sameHash ? NetRegistry::hash() : NetRegistry::hash() + 1);
        ASSERT_TRUE(pumpUntil({&host}, [&] {
            raw.poll();
            return raw.disconnected();
        })) << c.what;
        ASSERT_FALSE(raw.frames().empty()) << c.what;
        const auto& refuse = raw.frames().back();
        EXPECT_EQ(refuse.type, static_cast<std::uint16_t>(NetMessageType::Refuse)) << c.what;
        NetReader r(refuse.payload);
        EXPECT_EQ(r.readText(), c.reason) << c.what;
        EXPECT_TRUE(host.connections().empty()) << c.what;
    }
}

TEST_F(HostilePeerTest, ACallArrivesAsItsExactBytes) {
    raw.poll();
    const std::size_t before = raw.frames().size();
    pair.hostThing(1002)->CallRpcShout({3, 14}, true);
    ASSERT_TRUE(pump([&] { return raw.frames().size() > before; }));
    const auto& f = raw.frames()[before];
    EXPECT_EQ(f.type, 2);
    // 0x7E570002 packed, object 1002 packed, suite 3, rank 14, true.
    EXPECT_EQ(f.payload, (Bytes{0x82, 0x80, 0xDC, 0xF2, 0x07, 0xEA, 0x07, 0x03, 0x0E, 0x01}));
}

}  // namespace
}  // namespace vantor::test
