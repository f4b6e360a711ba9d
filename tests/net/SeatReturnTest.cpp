// A joining device whose link goes silent keeps its seat: the host holds it,
// the device connects again by itself with the seat's token, and whatever
// either end sent meanwhile (or lost on the wire just before) arrives once,
// in order.

#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetLimits.h"
#include "net/NetRegistry.h"
#include "net/NetStream.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantor::test {
namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> b) { return b; }

TEST(NetStreamTest, KeepsWhatIsNotAcknowledgedAndResendsFromAnyCountItStillHas) {
    struct Case {
        const char* name;
        std::uint32_t acked;       // acknowledged before asking
        std::uint32_t from;        // the other end says it has this many
        bool resendable;
        std::size_t resent;        // messages sent again
        std::uint8_t firstResent;  // the first byte of the first of them
    };
    const Case cases[] = {
        {"nothing acknowledged, nothing arrived", 0, 0, true, 3, 10},
        {"nothing acknowledged, two arrived", 0, 2, true, 1, 30},
        {"one acknowledged, it has two", 1, 2, true, 1, 30},
        {"all arrived", 3, 3, true, 0, 0},
        {"it claims more than was sent", 0, 4, false, 0, 0},
        {"it has fewer than it acknowledged", 2, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetStream s;
        s.sent(bytes({10, 1}));
        s.sent(bytes({20, 2, 2}));
        s.sent(bytes({30}));
        ASSERT_TRUE(s.acknowledged(c.acked));
        EXPECT_EQ(s.keptBytes(), std::size_t{6} - (c.acked >= 1 ? 2 : 0) - (c.acked >= 2 ? 3 : 0) -
                                     (c.acked >= 3 ? 1 : 0));
        std::vector<std::vector<std::uint8_t>> again;
        EXPECT_EQ(s.after(c.from, again), c.resendable);
        ASSERT_EQ(again.size(), c.resent);
        if (c.resent) {
            EXPECT_EQ(again.front().front(), c.firstResent);
        }
    }
    NetStream s;
    s.sent(bytes({1}));
    EXPECT_FALSE(s.acknowledged(2)) << "an acknowledgement of more than was sent";
    EXPECT_EQ(s.acknowledgedCount(), 0u);
    s.received();
    EXPECT_TRUE(s.ackDue());
    s.ackSentAt(s.receivedCount());
    EXPECT_FALSE(s.ackDue());
}

class SeatReturnTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log);
        pair.host.hooks().serverHold = [this](const NetConnectionRef&) {
            ++holds;
            return true;
        };
        pair.host.hooks().serverResume = [this](const NetConnectionRef& old, const NetConnectionRef& now) {
            resumedFrom = old;
            resumedTo = now;
        };
        pair.host.hooks().serverDisconnect = [this](const NetConnectionRef&) { ++disconnects; };
        pair.client.hooks().clientHold = [](const NetConnectionRef&) { return true; };
        pair.client.hooks().clientResume = [this](const NetConnectionRef&) { ++clientResumes; };
        ASSERT_TRUE(pair.start());
        ASSERT_EQ(pair.host.connections().size(), 1u);
        seat = pair.host.connections()[0];
    }
    void TearDown() override { Log::removeSink(log); }

    bool pumpUntil(const std::function<bool()>& done) { return test::pumpUntil({&pair.host, &pair.client}, done); }
    void dropAndReturn(bool hostNoticed);

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    SessionPair pair;
    NetConnectionRef seat;
    int holds = 0;
    int disconnects = 0;
    int clientResumes = 0;
    NetConnectionRef resumedFrom, resumedTo;
};

// Whether the host noticed the silence before the device came back or not.
void SeatReturnTest::dropAndReturn(bool hostNoticed) {
    {
        TestThing* hostSide = pair.hostThing(1001);
        TestThing* clientSide = pair.clientThing(1001);
        ASSERT_TRUE(hostSide && clientSide);
        // One message in each direction lost on the wire just before the drop.
        pair.host.loseNextMessageTo(seat);
        hostSide->CallRpcShout({1, 9}, true);
        pair.client.loseNextMessageTo(pair.client.connectionToServer());
        clientSide->CallCmdPoke(4, "lost");
        pair.pump(30);
        // (The host's own client runs each call at once.)
        const auto commands = [&] {
            std::vector<std::string> out;
            for (const std::string& r : hostSide->ran)
                if (r.rfind("CmdPoke", 0) == 0) out.push_back(r);
            return out;
        };
        ASSERT_TRUE(clientSide->ran.empty());
        ASSERT_TRUE(commands().empty());

        if (hostNoticed) {
            pair.host.loseLink(seat);
            EXPECT_TRUE(seat->held());
            EXPECT_EQ(holds, 1);
            EXPECT_TRUE(pair.host.connections().empty());
        }
        pair.client.loseLink(pair.client.connectionToServer());
        EXPECT_TRUE(pair.client.isResuming());
        EXPECT_TRUE(pair.client.isClientActive());
        EXPECT_FALSE(pair.client.isClientReady());
        // The host goes on meanwhile; the seat's player object stays.
        hostSide->CallRpcShout({2, 10}, false);
        pair.hostClock += 1;
        ASSERT_TRUE(pair.host.find(1001));

        ASSERT_TRUE(pumpUntil([&] { return clientResumes == 1 && clientSide->ran.size() >= 2; }));
        pair.pump(30);
        EXPECT_EQ(clientSide->ran, (std::vector<std::string>{"RpcShout 1,9 1 level 0", "RpcShout 2,10 0 level 0"}));
        EXPECT_EQ(commands(), std::vector<std::string>{"CmdPoke 4 lost"});
        EXPECT_EQ(clientSide->Level, 4) << "the command's variable came back too";
        EXPECT_EQ(disconnects, 0);
        ASSERT_EQ(pair.host.connections().size(), 1u);
        const NetConnectionRef now = pair.host.connections()[0];
        EXPECT_NE(now, seat);
        EXPECT_EQ(resumedFrom, seat);
        EXPECT_EQ(resumedTo, now);
        EXPECT_EQ(pair.host.find(1001)->connectionToClient(), now) << "the returned device owns its player again";
        EXPECT_FALSE(seat->held());

        // The seat works as before: the next command runs once.
        clientSide->CallCmdPoke(6, "after");
        ASSERT_TRUE(pumpUntil([&] { return commands().size() == 2; }));
        pair.pump(30);
        EXPECT_EQ(commands(), (std::vector<std::string>{"CmdPoke 4 lost", "CmdPoke 6 after"}));
    }
}

TEST_F(SeatReturnTest, WhatWasSentWhileTheLinkWasGoneArrivesOnceInOrder) { dropAndReturn(true); }

TEST_F(SeatReturnTest, ADeviceBackBeforeTheHostNoticedTakesItsSeatFromTheOldConnection) { dropAndReturn(false); }

// Only the device the host gave the seat to may take it back: a hello with
// a token the host never gave is refused and the seat stays kept.
TEST_F(SeatReturnTest, AStrangerCannotTakeAKeptSeat) {
    pair.host.loseLink(seat);
    ASSERT_TRUE(seat->held());
    struct Case {
        const char* name;
        std::uint32_t high, low;
        const char* told;  // what the stranger is told, or null for a refused hello
    };
    const Case cases[] = {
        {"a made-up token", 0x12345678, 0x9ABCDEF0, "This game already has two players"},
        {"a token of 0", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer stranger;
        ASSERT_TRUE(stranger.connect(pair.host, pair.host.port()));
        NetWriter w;
        w.writeUInt(NetLimits::kProtocolVersion);
        w.writeUInt(NetRegistry::hash());
        w.writeUInt(c.high);
        w.writeUInt(c.low);
        w.writeUInt(0);
        stranger.sendFrame(NetMessageType::Hello, w);
        ASSERT_TRUE(test::pumpUntil({&pair.host}, [&] {
            stranger.poll();
            return (c.told && !stranger.frames().empty()) || log->contains("malformed hello");
        }));
        pair.pump(10);
        stranger.poll();
        const bool admitted = std::any_of(stranger.frames().begin(), stranger.frames().end(), [](const auto& f) {
            return f.type == static_cast<std::uint16_t>(NetMessageType::Resume) ||
                   f.type == static_cast<std::uint16_t>(NetMessageType::Ready);
        });
        EXPECT_FALSE(admitted);
        if (c.told) {
            ASSERT_FALSE(stranger.frames().empty());
            EXPECT_EQ(stranger.frames()[0].type, static_cast<std::uint16_t>(NetMessageType::Refuse));
            EXPECT_TRUE(log->contains("with a token this host did not give"));
        }
        EXPECT_TRUE(seat->held());
        EXPECT_EQ(pair.host.find(1001)->connectionToClient(), seat);
    }
    // The real device still comes back.
    pair.client.loseLink(pair.client.connectionToServer());
    ASSERT_TRUE(pumpUntil([&] { return clientResumes == 1; }));
    EXPECT_FALSE(seat->held());
}

// While the device is away, strangers keep connecting, each with a random
// token (more of them than the host has slots): every one is turned away,
// the seat stays kept, and the real device still takes it back.
TEST_F(SeatReturnTest, AFloodOfGuessedTokensLeavesTheKeptSeatToItsDevice) {
    pair.host.loseLink(seat);
    ASSERT_TRUE(seat->held());
    std::mt19937_64 random(11);
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (int i = 0; i < 12; ++i) {
        strangers.push_back(std::make_unique<RawPeer>());
        RawPeer& stranger = *strangers.back();
        ASSERT_TRUE(stranger.connect(pair.host, pair.host.port()));
        const std::uint64_t token = random() | 1;
        NetWriter w;
        w.writeUInt(NetLimits::kProtocolVersion);
        w.writeUInt(NetRegistry::hash());
        w.writeUInt(static_cast<std::uint32_t>(token >> 32));
        w.writeUInt(static_cast<std::uint32_t>(token));
        w.writeUInt(static_cast<std::uint32_t>(random() % 100));
        stranger.sendFrame(NetMessageType::Hello, w);
        ASSERT_TRUE(test::pumpUntil({&pair.host}, [&] {
            stranger.poll();
            return !stranger.frames().empty() || stranger.disconnected();
        }));
        for (const auto& f : stranger.frames()) {
            EXPECT_EQ(f.type, static_cast<std::uint16_t>(NetMessageType::Refuse)) << "stranger " << i;
        }
        pair.hostClock += 0.5;
        EXPECT_TRUE(seat->held());
        EXPECT_EQ(pair.host.find(1001)->connectionToClient(), seat);
    }
    EXPECT_EQ(disconnects, 0);
    pair.client.loseLink(pair.client.connectionToServer());
    ASSERT_TRUE(pumpUntil([&] { return clientResumes == 1; }));
    EXPECT_FALSE(seat->held());
    ASSERT_EQ(pair.host.connections().size(), 1u);
    EXPECT_EQ(pair.host.find(1001)->connectionToClient(), pair.host.connections()[0]);
}

// A long drop in which the host sent far more than the joining side takes
// in a second: on the return it is all sent again, in order, at a pace the
// limit on messages a second allows, so nothing is refused and the device
// stays.
TEST_F(SeatReturnTest, ALongDropsResendIsPacedUnderTheLimitAndArrivesInOrder) {
    TestThing* hostSide = pair.hostThing(1001);
    TestThing* clientSide = pair.clientThing(1001);
    ASSERT_TRUE(hostSide && clientSide);
    pair.clientClock = 500.0;
    pair.host.loseLink(seat);
    ASSERT_TRUE(seat->held());
    const int missed = 3 * NetLimits::kMaxMessagesPerSecond;
    // Every message tells its place (the cards run through the deck, the
    // flag flips every 32).
    auto shout = [](int i) { return CardValue{1 + i % 4, 7 + (i / 4) % 8}; };
    auto said = [&](int i) {
        const CardValue c = shout(i);
        return "RpcShout " + std::to_string(c.suite) + "," + std::to_string(c.rank) + " " +
               std::to_string((i / 32) % 2) + " level 0";
    };
    for (int i = 0; i < missed; ++i) hostSide->CallRpcShout(shout(i), (i / 32) % 2 == 1);
    pair.client.loseLink(pair.client.connectionToServer());
    ASSERT_TRUE(pumpUntil([&] { return clientResumes == 1; }));
    // Both clocks run together, a twentieth of a second a round.
    ASSERT_TRUE(pumpUntil([&] {
        pair.hostClock += 0.05;
        *pair.clientClock += 0.05;
        return clientSide->ran.size() >= static_cast<std::size_t>(missed);
    }));
    pair.pump(30);
    EXPECT_FALSE(log->contains("messages a second"));
    EXPECT_EQ(pair.client.connectionToServer()->refusals(), 0);
    EXPECT_TRUE(pair.client.isClientReady());
    std::vector<std::string> expected;
    for (int i = 0; i < missed; ++i) expected.push_back(said(i));
    EXPECT_EQ(clientSide->ran, expected);
    // What comes after the resend comes after it.
    hostSide->CallRpcShout({7, 7}, true);
    ASSERT_TRUE(pumpUntil([&] { return clientSide->ran.size() == static_cast<std::size_t>(missed) + 1; }));
    EXPECT_EQ(clientSide->ran.back(), "RpcShout 7,7 1 level 0");
}

// The wait ran out: the seat ends as a device that left, its player goes.
TEST_F(SeatReturnTest, AGivenUpSeatEndsAsADeviceThatLeft) {
    pair.host.loseLink(seat);
    ASSERT_TRUE(pair.host.find(1001));
    pair.host.releaseSeat(seat);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(seat->held());
    EXPECT_EQ(pair.host.find(1001), nullptr);
    // Now the old token takes nothing back.
    pair.client.loseLink(pair.client.connectionToServer());
    ASSERT_TRUE(pumpUntil([&] { return !pair.client.isClientActive() || log->contains("did not give"); }));
    EXPECT_EQ(clientResumes, 0);
}

// An end that says goodbye left on purpose: no seat is kept for it.
TEST_F(SeatReturnTest, ADeviceThatSaysGoodbyeIsNotWaitedFor) {
    pair.client.stopClient();
    ASSERT_TRUE(pumpUntil([&] { return disconnects == 1; }));
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(pair.host.find(1001), nullptr);
}

TEST_F(SeatReturnTest, AnAcknowledgementOfMoreThanWasSentIsRefused) {
    RawPeer peer;
    ASSERT_TRUE(peer.join(pair.host, pair.host.port()));
    NetWriter w;
    w.writeUInt(50);
    peer.sendFrame(NetMessageType::Ack, w);
    ASSERT_TRUE(test::pumpUntil({&pair.host}, [&] { return log->contains("more than were sent"); }));
}

}  // namespace
}  // namespace vantor::test
