/*
 * Puts a host under peers that break the rules: malformed, foreign, excessive or oversized
 * messages, refused hellos, and connections that stay silent. The fixture runs a host and a proper
 * client beside a raw peer that writes its own frames, and every wait has to service all three.
 * Most checks look at the host's log and at what ran on its objects, then make sure that
 * well-behaved devices are still served. Time limits are tested by moving a clock the test owns,
 * and ENet's memory use by swapping its allocator.
 */
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetLimits.h"
#include "net/NetRegistry.h"
#include "tests/net/support/NetTestRig.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vantor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Begins a call the way commands and Rpcs both do, identifier first and then object; the caller
// appends the arguments.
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
        // The host's own player is 1000 and the client's 1001, so a peer that asks after
        // pair.start() gets 1002. The tests rely on these numbers.
        raw.askForPlayer();
        ASSERT_TRUE(pump([&] { return pair.host.find(1002) != nullptr; }));
    }
    void TearDown() override { Log::removeSink(log); }

    bool pump(const std::function<bool()>& done) {
        // pumpUntil services only the sessions it is given, so the raw peer is polled inside the
        // condition, once each time that is tested.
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
        // The wait ends as soon as Level equals n, so n has to differ from the value already
        // there, or nothing would be waited for. A failure here returns from this helper only, not
        // from the test.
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
    // Complete arguments, so that the object is the only thing wrong. The good pokes in this test
    // use 1 to 11, so a Level of 66 could only come from a bad one.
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
             // The object number is left out.
             w.writeUInt(TestThing::kCmdCmdPoke);
             raw.sendFrame(NetMessageType::Command, w);
         }, "command: truncated packed integer"},
        {"arguments cut short", [&] {
             NetWriter w = call(TestThing::kCmdCmdPoke, 1002);
             // The text that should follow the number is left out.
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
             // One character over the bound, the shortest text that has to be refused.
             w.writeText(std::string(NetLimits::kMaxText + 1, 'x'));
             raw.sendFrame(NetMessageType::Command, w);
         }, "CmdPoke: text over the length bound"},
        {"frame longer than its packet", [&] { raw.sendPacket(Bytes{0x40, 0x00, 0x05, 0x00, 0x01}); },
         "message longer than its packet"},
        {"a host's message type", [&] { raw.sendFrame(NetMessageType::Rpc, call(TestThing::kRpcRpcShout, 1002)); },
         "unexpected message type 2"},
        {"a second request for a player", [&] {
             // SetUp has already asked once for this peer, which makes this the second time.
             NetWriter w;
             w.writeUInt(0);
             raw.sendFrame(NetMessageType::AddPlayer, w);
         }, "a second request for a player"},
    };
    // Counts the cases and also serves as the good poke's value, which therefore changes each
    // time. The eleven refusals stay below the 16 at which a peer is dropped; a table grown to 16
    // cases would lose its peer.
    int refusals = 0;
    for (const Case& c : cases) {
        // Cleared for each case, so the lines found below can't stem from an earlier one.
        log->clear();
        c.send();
        // Waiting for a good command shows two things at once: the bad message before it has been
        // handled, and the peer may still play.
        sendGoodPokeAndWait(++refusals);
        EXPECT_TRUE(log->contains(LogLevel::Warning, std::string("refused a message from 127.0.0.1:"))) << c.what;
        EXPECT_TRUE(log->contains(LogLevel::Warning, c.line)) << c.what;
    }
    EXPECT_EQ(pair.hostThing(1000)->Level, 0);
    EXPECT_EQ(pair.hostThing(1001)->Level, 0);
    EXPECT_TRUE(pair.hostThing(1000)->ran.empty());
    EXPECT_TRUE(pair.hostThing(1001)->ran.empty());
    // One good poke was sent per case, so any bad command that ran on the peer's own object would
    // make this list longer.
    EXPECT_EQ(pair.hostThing(1002)->ran.size(), cases.size()) << "only the good pokes ran";
    EXPECT_FALSE(raw.disconnected());
    EXPECT_NE(pair.host.find(1002), nullptr);
}

TEST_F(HostilePeerTest, APeerThatKeepsSendingRefusedMessagesIsDropped) {
    // Sends exactly as many as the host puts up with, so the last one has to bring the drop.
    for (int i = 0; i < NetLimits::kMaxRefusals; ++i) raw.sendFrame(NetMessageType::Command, call(0xDEAD, 1000));
    ASSERT_TRUE(pump([&] { return raw.disconnected(); }));
    EXPECT_TRUE(log->contains("after 16 refused messages"));
    EXPECT_EQ(pair.host.find(1002), nullptr) << "its player is gone";
    EXPECT_NE(pair.host.find(1001), nullptr) << "the well-behaved device stays";
    // The removal has to reach the other device too, not just the host's own list.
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
            // An empty text keeps the commands small, so that 150 of them fit into one packet.
            w.writeText("");
            appendFrame(packet, static_cast<std::uint16_t>(NetMessageType::Command), w.bytes());
        }
        // A packet over this bound might be refused for its size, and the message rate would go
        // untested.
        ASSERT_LE(packet.size(), NetLimits::kMaxPacket);
        raw.sendPacket(packet);
    }
    ASSERT_TRUE(pump([&] { return log->contains("messages a second"); }));
    // Two packets make 300 and the third would make 450. Exactly 300 shows that none of the third
    // packet's commands ran, not even those that would still have fitted.
    EXPECT_EQ(pair.hostThing(1002)->ran.size(), 300u);

    // A second later the peer may speak again.
    pair.hostClock += 1.0;
    // Level stands at 300 by now, so -5 is a value the wait can't find too early.
    sendGoodPokeAndWait(-5);
    // One more than before: the refused 150 are gone for good and don't run once the second is
    // over.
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
    // Each case has a single fault, so the version is tested with a matching hash and the hash
    // with the right version.
    const std::vector<Case> cases = {
        {"another protocol version", NetLimits::kProtocolVersion + 1, true, false,
         "This device runs another version of the game"},
        {"other networked classes", NetLimits::kProtocolVersion, false, false,
         "This device runs another version of the game"},
        {"the game is full", NetLimits::kProtocolVersion, true, true, "This game already has two players"},
    };
    for (const Case& c : cases) {
        Session host;
        // A text returned from this hook turns the device away with that reason; nullopt lets it
        // in.
        host.hooks().serverConnect = [&](const NetConnectionRef&) -> std::optional<std::string> {
            if (c.full) return std::string("This game already has two players");
            return std::nullopt;
        };
        std::string error;
        // Port 0 lets the system choose a free one, which host.port() then tells.
        ASSERT_TRUE(host.startHost(0, error));
        RawPeer raw;
        ASSERT_TRUE(raw.connect(host, host.port())) << c.what;
        raw.sendHello(c.version, c.sameHash ? NetRegistry::hash() : NetRegistry::hash() + 1);
        ASSERT_TRUE(pumpUntil({&host}, [&] {
            raw.poll();
            return raw.disconnected();
        })) << c.what;
        // Being disconnected isn't enough: the reason must have arrived first. The check also
        // guards back(), which may not be called on an empty list.
        ASSERT_FALSE(raw.frames().empty()) << c.what;
        const auto& refuse = raw.frames().back();
        EXPECT_EQ(refuse.type, static_cast<std::uint16_t>(NetMessageType::Refuse)) << c.what;
        NetReader r(refuse.payload);
        EXPECT_EQ(r.readText(), c.reason) << c.what;
        EXPECT_TRUE(host.connections().empty()) << c.what;
    }
}

// Four devices that connect and say nothing, and one that says hello and
// never asks for a player: a real player still gets in at once, and the
// idle ones are dropped once their time is up.
TEST(IdleDevicesTest, AnIdleHelloAndFourSilentConnectionsDoNotKeepARealPlayerOut) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    TestThing::registerNetworkClass();
    ObjectPool hostObjects;
    ObjectPool clientObjects;
    // The host reads this variable as its time, so the limits of three seconds pass without any
    // waiting.
    double clock = 100.0;
    Session host{Session::Options{[&] { return clock; }, 4}};
    Session client;
    hostObjects.install(host);
    clientObjects.install(client);
    int players = 0;
    // Counts the players handed out, the host's own included, which the check for exactly two
    // relies on.
    host.hooks().serverAddPlayer = [&](const NetConnectionRef& conn, int controller) {
        GameObject* player = hostObjects.makeThing("player " + std::to_string(++players));
        host.addPlayerForConnection(conn, *player, controller);
    };
    std::string error;
    ASSERT_TRUE(host.startHost(0, error)) << error;

    // Held by pointer, so the peers stay where they are in memory while the vector grows.
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 4; ++i) {
        silent.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(silent.back()->connect(host, host.port())) << "silent device " << i;
    }
    RawPeer idle;
    // Joins but leaves out askForPlayer(), so it meets the limit for asking, not the one for
    // saying hello.
    ASSERT_TRUE(idle.join(host, host.port()));
    ASSERT_TRUE(client.startClient("127.0.0.1", host.port(), error)) << error;
    // Object 1001 is the second player made, after the host's own, so finding it on the client
    // means the real device got in.
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return client.find(1001) != nullptr; }))
        << "the real player did not get in";
    EXPECT_EQ(players, 2);
    EXPECT_TRUE(log->contains(LogLevel::Warning, "to keep a slot free for a player"));

    // Half a second past the limit. The real player must already be in, or the jump could time it
    // out along with the idle ones.
    clock += 3.5;
    // The raw peers aren't among the sessions pumped, so they are polled here to notice that they
    // were dropped.
    auto allIdleGone = [&] {
        idle.poll();
        for (auto& s : silent) s->poll();
        return idle.disconnected() &&
               std::all_of(silent.begin(), silent.end(), [](const auto& s) { return s->disconnected(); });
    };
    ASSERT_TRUE(pumpUntil({&host, &client}, allIdleGone));
    EXPECT_TRUE(log->contains(LogLevel::Warning, ": no hello within 3 s"));
    EXPECT_TRUE(log->contains(LogLevel::Warning, ": no request for a player within 3 s"));
    EXPECT_EQ(host.connections().size(), 1u) << "only the real player stays";
    EXPECT_TRUE(client.isClientReady());
    EXPECT_NE(host.find(1001), nullptr);
    Log::removeSink(log);
}

// ENet's allocations, watched only while a host handles what has arrived.
bool watchingHost = false;
// Lives outside any object because ENet calls its allocator as a plain function, with no way to
// pass it a context.
std::size_t largestHostAllocation = 0;
void* watchedMalloc(std::size_t n) {
    if (watchingHost) largestHostAllocation = std::max(largestHostAllocation, n);
    return std::malloc(n);
}

// Sends one 30 MB packet to 127.0.0.1:port and services the sender and the
// receiving host (through `serviceHost`) until the first window of its
// fragments has gone out and been read. The largest allocation the host
// made meanwhile.
std::size_t largestAllocationForAHugePacket(std::uint16_t port, const std::function<void()>& serviceHost) {
    // The new allocator holds for all of ENet, including hosts made earlier. It still ends in
    // malloc and free, so blocks from before and after the swap can be freed either way.
    const ENetCallbacks watched{&watchedMalloc, &std::free, nullptr};
    enet_initialize_with_callbacks(ENET_VERSION, &watched);
    ENetHost* sender = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress to{};
    enet_address_set_host(&to, "127.0.0.1");
    to.port = port;
    ENetPeer* peer = enet_host_connect(sender, &to, 1, NetLimits::kProtocolVersion);
    ENetEvent e;
    bool connected = false;
    // Sender and host share this thread, so each is serviced with no waiting time, and the count
    // of rounds ends the loop if they never connect.
    for (int round = 0; round < 200000 && !connected; ++round) {
        while (enet_host_service(sender, &e, 0) > 0) connected = connected || e.type == ENET_EVENT_TYPE_CONNECT;
        serviceHost();
        std::this_thread::yield();
    }
    EXPECT_TRUE(connected);
    // 30 << 20 is 31,457,280 bytes, which ENet splits into fragments. No data is given, as only
    // the size matters. This allocation is the sender's own and isn't watched.
    enet_peer_send(peer, 0, enet_packet_create(nullptr, 30u << 20, ENET_PACKET_FLAG_RELIABLE));
    // Reset after connecting, so the handshake doesn't count towards the peak.
    largestHostAllocation = 0;
    int afterWindow = 0;
    for (int round = 0; round < 200000 && afterWindow < 50; ++round) {
        enet_host_service(sender, &e, 0);
        // Once 32 KB have gone out, 50 more rounds give the host time to read them. The whole
        // packet needn't arrive, since room for it would be made at its first fragment.
        if (sender->totalSentData >= 32u << 10) ++afterWindow;
        // Watched only around the host's turn; the sender's allocations in the same process would
        // otherwise spoil the figure.
        watchingHost = true;
        serviceHost();
        watchingHost = false;
        std::this_thread::yield();
    }
    EXPECT_GE(sender->totalSentData, 32u << 10);
    enet_host_destroy(sender);
    const ENetCallbacks plain{&std::malloc, &std::free, nullptr};
    // Puts the plain allocator back, so later ENet use isn't measured.
    enet_initialize_with_callbacks(ENET_VERSION, &plain);
    return largestHostAllocation;
}

TEST(OversizePacketTest, A30MBPacketIsRefusedBeforeAnythingIsAllocatedForIt) {
    // ENet's own defaults would make room for the whole packet at its first
    // fragment: the measurement sees that.
    ENetAddress any{};
    // The port stays 0, so the system picks one, read back from plainHost->address.
    any.host = ENET_HOST_ANY;
    ENetHost* plainHost = enet_host_create(&any, 4, 1, 0, 0);
    ASSERT_NE(plainHost, nullptr);
    const std::size_t plainPeak = largestAllocationForAHugePacket(plainHost->address.port, [&] {
        ENetEvent e;
        // A received packet belongs to whoever took the event, so it is freed here.
        while (enet_host_service(plainHost, &e, 0) > 0)
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    });
    enet_host_destroy(plainHost);
    // The control: had the measurement missed this allocation, the small peak asked for below
    // would prove nothing.
    EXPECT_GE(plainPeak, 30u << 20);

    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    Session host;
    std::string error;
    ASSERT_TRUE(host.startHost(0, error)) << error;
    const std::size_t peak = largestAllocationForAHugePacket(host.port(), [&] { host.receive(); });
    // 64 KB leaves room for ordinary traffic yet lies far below the 30 MB that one careless
    // fragment would cost.
    EXPECT_LT(peak, 64u << 10) << "the host made room for the packet";
    // The refusal has to come from ENet, below the session. Had the session logged its own bound,
    // the packet would already have been put together in memory.
    EXPECT_FALSE(log->contains("is over the bound")) << "the packet reached the session";
    // The host goes on: a real device still joins.
    RawPeer device;
    EXPECT_TRUE(device.join(host, host.port()));
    Log::removeSink(log);
}

TEST_F(HostilePeerTest, ACallArrivesAsItsExactBytes) {
    raw.poll();
    // Frames from joining are already in the list, so the call is the first one at this index.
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
