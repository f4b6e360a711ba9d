/*
 * Feeds randomly damaged packets to a host, to a joining client and to the network log's
 * describer, and checks that each keeps working. Valid packets are built or recorded first, then a
 * shared routine spoils copies of them with a seeded generator, so a failing run can be repeated.
 * The two session tests open a new connection for each batch, because damage may get the current
 * one closed. What counts is the state afterwards: the normal client is still served, foreign
 * commands have changed nothing and spawned objects are gone.
 */
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetLog.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <random>

namespace vantor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Damages a recorded packet the ways a broken or hostile peer would: flipped
// bits, changed bytes, cuts, insertions, a rewritten length or type.
Bytes mutate(Bytes packet, std::mt19937& rng) {
    // One to four edits are applied in turn, each to the result of the one before. An edit may
    // change nothing, for example a new byte equal to the old one, so the result can still be a
    // valid packet.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // An earlier cut at position 0 can leave nothing, and the modulo on the next line needs a
        // size above zero.
        if (packet.empty()) packet.push_back(0);
        const std::size_t at = rng() % packet.size();
        switch (rng() % 6) {
        case 0: packet[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
        case 1: packet[at] = static_cast<std::uint8_t>(rng()); break;
        case 2: packet.resize(at); break;
        case 3: packet.insert(packet.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
        // Rewrites the frame's length field, low byte first. The high byte is 0 to 2, so the
        // claimed length stays between 0 and 767, near enough to real sizes to get past crude
        // checks.
        case 4: if (packet.size() >= 2) { packet[0] = static_cast<std::uint8_t>(rng()); packet[1] = static_cast<std::uint8_t>(rng() % 3); } break;
        // Gives the low byte of the type a value from 0 to 11, which mixes different message types
        // with payloads not made for them.
        case 5: if (packet.size() >= 4) packet[2] = static_cast<std::uint8_t>(rng() % 12); break;
        }
    }
    return packet;
}

class MessageFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Other sinks are removed for good here; TearDown takes away only this fixture's own.
        Log::clearSinks();
        Log::addSink(log);  // keeps the refusals off the test's output
    }
    void TearDown() override { Log::removeSink(log); }
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

// The host's reader against damaged client messages. Seeded; the seed is in
// the failure message. Bounded to a few hundred packets.
TEST_F(MessageFuzzTest, TheHostSurvivesDamagedClientMessages) {
    const std::uint32_t seed = 20261225;
    std::mt19937 rng(seed);
    SessionPair pair;
    ASSERT_TRUE(pair.start());

    std::vector<Bytes> corpus;
    // Wraps a payload in its frame header, so that the damage can hit the length and type as well
    // as the contents.
    auto frame = [&](NetMessageType type, const NetWriter& w) {
        Bytes p;
        appendFrame(p, static_cast<std::uint16_t>(type), w.bytes());
        corpus.push_back(p);
    };
    {
        NetWriter hello;
        hello.writeUInt(1);
        hello.writeUInt(NetRegistry::hash());
        frame(NetMessageType::Hello, hello);
        NetWriter add;
        add.writeUInt(0);
        frame(NetMessageType::AddPlayer, add);
        for (std::uint32_t object : {1000u, 1001u, 1002u}) {
            NetWriter poke;
            poke.writeUInt(TestThing::kCmdCmdPoke);
            poke.writeUInt(object);
            // A nonzero level makes a wrongly accepted poke visible, since the host's player
            // starts at 0 and the last check expects it still there. The two-byte letter in the
            // text gives the damage a chance to produce broken UTF-8.
            poke.writeInt(-1);
            poke.writeText("Zoë");
            frame(NetMessageType::Command, poke);
        }
    }

    int sent = 0;
    while (sent < 3000) {
        RawPeer raw;
        ASSERT_TRUE(raw.join(pair.host, pair.host.port())) << "seed " << seed;
        // Entry 1 is the undamaged request for a player, sent so that the peer gets past that step
        // before the spoiled packets start.
        raw.sendPacket(corpus[1]);
        // A peer that the host has dropped ends its batch early and the outer loop joins a new
        // one, until at least 3000 packets have been sent.
        for (int i = 0; i < 40 && !raw.disconnected(); ++i, ++sent) {
            raw.sendPacket(mutate(corpus[rng() % corpus.size()], rng));
            pumpUntil({&pair.host, &pair.client}, [&] {
                raw.poll();
                // The condition is true at once, so the sessions are pumped only briefly between
                // packets and nothing is waited for.
                return true;
            });
        }
        pair.pump(20);
    }
    // The well-behaved device is still there and still served.
    ASSERT_NE(pair.hostThing(1001), nullptr) << "seed " << seed;
    pair.hostThing(1001)->NetworkLabel("still here");
    ASSERT_TRUE(pumpUntil({&pair.host, &pair.client}, [&] { return pair.clientThing(1001)->Label == "still here"; }))
        << "seed " << seed;
    EXPECT_EQ(pair.hostThing(1000)->Level, 0) << "no foreign command ran on the host's player; seed " << seed;
}

// A joining device against a hostile host that sends damaged versions of
// what a real host sends (objects, variables, calls).
TEST_F(MessageFuzzTest, AJoiningDeviceSurvivesDamagedHostMessages) {
    const std::uint32_t seed = 7;
    std::mt19937 rng(seed);

    // Record a real host's packets to a raw peer.
    SessionPair pair;
    ASSERT_TRUE(pair.start());
    RawPeer recorder;
    ASSERT_TRUE(recorder.join(pair.host, pair.host.port()));
    pair.hostThing(1000)->NetworkLabel("Ana");
    pair.hostThing(1000)->NetworkLevel(-1);
    pair.hostThing(1001)->CallRpcShout({3, 14}, true);
    pair.hostThing(1001)->NetworkFlag(true);
    const std::size_t want = recorder.packets().size() + 1;  // one frame, one packet
    ASSERT_TRUE(pumpUntil({&pair.host, &pair.client}, [&] {
        recorder.poll();
        return recorder.packets().size() >= want;
    }));
    // Copied after the join and the changes above, so the damaged traffic starts from both the
    // joining messages and later updates and calls.
    const std::vector<Bytes> corpus = recorder.packets();

    std::string error;
    auto server = NetTransport::listen(0, 2, error);
    ASSERT_TRUE(server) << error;
    // Declared outside the loop, so it outlives each client and can still be asked afterwards
    // whether anything was left behind.
    ObjectPool objects;
    int sent = 0;
    while (sent < 3000) {
        Session client;
        objects.install(client);
        ASSERT_TRUE(client.startClient("127.0.0.1", server->localPort(), error));
        std::uint32_t peer = 0;
        NetTransport::Event e;
        ASSERT_TRUE(pumpUntil({&client}, [&] {
            // Zero stands for no connection yet, so this works only while the transport numbers
            // its peers from 1.
            while (server->poll(e))
                if (e.kind == NetTransport::Event::Kind::Connected) peer = e.peer;
            return peer != 0;
        }));
        for (int i = 0; i < 30 && client.isClientActive(); ++i, ++sent) {
            const Bytes& original = corpus[rng() % corpus.size()];
            // About one packet in four goes out unchanged, so valid messages are mixed in and
            // later damage can meet a client that already holds objects.
            const Bytes packet = rng() % 4 == 0 ? original : mutate(original, rng);
            server->send(peer, packet);
            server->flush();
            pumpUntil({&client}, [&] {
                // The client's own messages are read and thrown away; this server never answers
                // them.
                while (server->poll(e)) {}
                return true;
            });
        }
        server->disconnectNow(peer);
        client.stopClient();
        // Empties the old connection's events, so the next round starts with a clean queue.
        while (server->poll(e)) {}
    }
    EXPECT_EQ(objects.size(), 0u) << "every object a hostile host spawned is gone with the client; seed " << seed;
    EXPECT_TRUE(log->contains("refused a message from")) << "the damage was seen; seed " << seed;
}

TEST_F(MessageFuzzTest, TheNetLogDescribesDamagedMessagesWithoutBreakingItsLine) {
    std::mt19937 rng(3);
    // The describer can give the command and its arguments their names only once the class is
    // registered.
    TestThing::registerNetworkClass();
    NetWriter w;
    w.writeUInt(TestThing::kCmdCmdPoke);
    w.writeUInt(1002);
    w.writeInt(5);
    // A quote, a line break and a control byte would each break a one-line JSON record if written
    // unescaped.
    w.writeText("a\"b\n\x01");
    for (int i = 0; i < 500; ++i) {
        // Round 0 is undamaged and has its exact fields checked. This is a payload without a frame
        // header, so the edits meant for length and type hit the command identifier here.
        const Bytes payload = i == 0 ? w.bytes() : mutate(w.bytes(), rng);
        const std::string line = NetLog::describe(1.5, "recv", "127.0.0.1:1", 5, payload);
        EXPECT_EQ(line.find('\n'), std::string::npos) << i;
        EXPECT_EQ(line.front(), '{') << i;
        if (i == 0) {
            EXPECT_NE(line.find("\"name\":\"CmdPoke\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"id\":\"0x7E570001\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"word\":\"a\\\"b\\n\\u0001\""), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace vantor::test
