// Calls made from their bodies by NetMethod: what they register, the bytes
// they send, what arrives, and what is refused, over a real loopback
// session with a raw peer as a third device.

#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetMethod.h"
#include "net/NetRegistry.h"
#include "tests/net/support/NetTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kProbeClass = "NetMethodProbe";

// A second networked component on the rig's player objects, with one call
// of each kind carrying every argument type.
class Probe : public NetworkBehaviour {
public:
    // These numbers are written into the messages themselves, ahead of the object's number. The
    // payload test spells out kRpcRpcAll and kTargetRpcTargetAll byte by byte, so changing either
    // means changing its expected bytes too.
    static constexpr std::uint32_t kCmdCmdAll = 0x7E570101;
    static constexpr std::uint32_t kRpcRpcAll = 0x7E570102;
    static constexpr std::uint32_t kTargetRpcTargetAll = 0x7E570103;
    static constexpr std::uint32_t kCmdCmdChecked = 0x7E570104;

    std::string_view netClassName() const override { return kProbeClass; }

    void CmdAll(std::int32_t n, const std::string& word, CardValue card, bool flag) {
        ran.push_back(describe("CmdAll", n, word, card, flag));
    }
    void RpcAll(std::int32_t n, const std::string& word, CardValue card, bool flag) {
        ran.push_back(describe("RpcAll", n, word, card, flag));
    }
    // The connection is not among the arguments that travel, so the receiving side supplies it.
    // The suffix records which kind the body was given, and a null one reads as no-connection.
    void TargetAll(const NetConnectionRef& connection, std::int32_t n, const std::string& word, CardValue card,
                   bool flag) {
        ran.push_back(describe("TargetAll", n, word, card, flag) +
                      (connection && connection->isToServer() ? " to-server" : " no-connection"));
    }
    void CmdChecked(std::int32_t n) { ran.push_back("CmdChecked " + std::to_string(n)); }
    // What a peer sends through CmdChecked: negatives are turned away.
    void acceptChecked(std::int32_t n) {
        if (n < 0) {
            ran.push_back("turned away " + std::to_string(n));
            return;
        }
        CmdChecked(n);
    }

    std::vector<std::string> ran;

private:
    static std::string describe(const char* call, std::int32_t n, const std::string& word, CardValue card,
                                bool flag) {
        return std::string(call) + " " + std::to_string(n) + " " + word + " " + std::to_string(card.suite) + "," +
               std::to_string(card.rank) + " " + (flag ? "true" : "false");
    }
};

using All = NetCommand<&Probe::CmdAll, Probe::kCmdCmdAll, "CmdAll", "n", "word", "card", "flag">;
using AllEverywhere = NetClientRpc<&Probe::RpcAll, Probe::kRpcRpcAll, "RpcAll", "n", "word", "card", "flag">;
using AllToOne =
    NetTargetRpc<&Probe::TargetAll, Probe::kTargetRpcTargetAll, "TargetAll", "n", "word", "card", "flag">;
using Checked = NetCommand<&Probe::CmdChecked, Probe::kCmdCmdChecked, "CmdChecked", "n">;

void registerProbe() {
    All::registerIn(kProbeClass);
    AllEverywhere::registerIn(kProbeClass);
    AllToOne::registerIn(kProbeClass);
    // The other three use their default receivers. Here invokeThrough puts acceptChecked between
    // an arriving message and CmdChecked, so a peer's -4 stops there while its 6 goes on to the
    // body.
    Checked::registerIn(kProbeClass, &Checked::invokeThrough<&Probe::acceptChecked>);
    NetRegistry::registerSyncVars(kProbeClass, {});
    NetRegistry::registerClass(kProbeClass, 0);
}

// Finds the Probe or adds it on first use, so repeated calls give the same component with its ran
// list intact. The session must already know the object, because the result of find is
// dereferenced at once.
Probe& probeOn(Session& session, std::uint32_t netId) {
    GameObject& object = session.find(netId)->gameObject();
    if (auto* p = object.getComponent<Probe>()) return *p;
    return *object.addComponent<Probe>();
}

// Starts a hand-made message: identifier first, object second, as in the payloads the library
// sends. The caller appends the arguments to the returned writer.
NetWriter header(std::uint32_t id, std::uint32_t object) {
    NetWriter w;
    w.writeUInt(id);
    w.writeUInt(object);
    return w;
}

TEST(NetMethodRegistryTest, TheRegisteredArgumentsAreTheSentParametersInOrder) {
    registerProbe();
    using A = NetArgType;
    const NetArgList all = {{A::Int, "n"}, {A::Text, "word"}, {A::Card, "card"}, {A::Bool, "flag"}};
    const struct {
        const NetCall* call;
        const char* name;
        NetCallKind kind;
        NetArgList args;
    } cases[] = {
        {NetRegistry::command(kProbeClass, Probe::kCmdCmdAll), "CmdAll", NetCallKind::Command, all},
        {NetRegistry::rpc(kProbeClass, Probe::kRpcRpcAll), "RpcAll", NetCallKind::ClientRpc, all},
        // The connection a targeted body takes first does not travel.
        {NetRegistry::rpc(kProbeClass, Probe::kTargetRpcTargetAll), "TargetAll", NetCallKind::TargetRpc, all},
        {NetRegistry::command(kProbeClass, Probe::kCmdCmdChecked), "CmdChecked", NetCallKind::Command,
         {{A::Int, "n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The asserts guard what follows: a missing call would be dereferenced next, and unequal
        // list lengths would let the loop index past the end of one list.
        ASSERT_NE(c.call, nullptr);
        EXPECT_EQ(c.call->name, c.name);
        EXPECT_EQ(c.call->kind, c.kind);
        ASSERT_EQ(c.call->args.size(), c.args.size());
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(c.call->args[i].type, c.args[i].type) << i;
            EXPECT_EQ(c.call->args[i].name, c.args[i].name) << i;
        }
    }
}

// The rig's host and joining device, a raw peer as a third device with
// player 1002, and a Probe on every player object of both sessions.
class NetMethodTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerProbe();
        Log::addSink(log);
        ASSERT_TRUE(pair.start());
        ASSERT_TRUE(raw.join(pair.host, pair.host.port()));
        raw.askForPlayer();
        // The joining device hears of the raw peer's player only through the host, some rounds
        // later. probeOn dereferences what find returns, so the loop below has to wait until 1002
        // exists on this side too.
        ASSERT_TRUE(pump([&] { return pair.client.find(1002) != nullptr; }));
        for (Session* s : {&pair.host, &pair.client})
            for (std::uint32_t id : {1000u, 1001u, 1002u}) probeOn(*s, id);
    }
    void TearDown() override { Log::removeSink(log); }

    // The raw peer is no Session, so pumpUntil does not drive it. Polling it before each check
    // lets the condition see frames that have just come in.
    bool pump(const std::function<bool()>& done) {
        return pumpUntil({&pair.host, &pair.client}, [&] {
            raw.poll();
            return done();
        });
    }
    Probe& host(std::uint32_t id) { return probeOn(pair.host, id); }
    Probe& client(std::uint32_t id) { return probeOn(pair.client, id); }
    // The payload of the first call message the raw peer receives after
    // `send` (the rest of its joining may still be on the way).
    Bytes nextCall(const std::function<void()>& send) {
        // Takes in what has already arrived before counting, so that those frames are not mistaken
        // for the result of send.
        raw.poll();
        const std::size_t before = raw.frames().size();
        send();
        const Bytes* found = nullptr;
        // Each round looks again from the same starting count and skips other message types. If
        // the pump gives up first, found stays null and the empty result fails the caller's
        // comparison.
        pump([&] {
            for (std::size_t i = before; i < raw.frames().size() && !found; ++i)
                if (raw.frames()[i].type == static_cast<std::uint16_t>(NetMessageType::Rpc))
                    found = &raw.frames()[i].payload;
            return found != nullptr;
        });
        return found ? *found : Bytes{};
    }

    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    SessionPair pair;
    RawPeer raw;
};

TEST_F(NetMethodTest, ACallWritesItsArgumentsInOrderInTheirEncodings) {
    // The host's end of the link to the raw peer. The targeted call has to go there, since
    // nextCall sees only what the raw peer receives.
    const NetConnectionRef rawConnection = pair.host.find(1002)->connectionToClient();
    const struct {
        const char* what;
        std::function<void()> send;
        Bytes payload;
    } cases[] = {
        {"client call", [&] { AllEverywhere::call(host(1000), -2, "h\xC3\xA9", {4, 7}, false); },
         // identifier, object 1000, -2 as its 32-bit pattern, 3 bytes of text, suite, rank, false
         {0x82, 0x82, 0xDC, 0xF2, 0x07, 0xE8, 0x07, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0x03, 'h', 0xC3, 0xA9, 0x04, 0x07,
          0x00}},
        {"targeted call", [&] { AllToOne::call(host(1002), rawConnection, 300, "", {3, 14}, true); },
         // identifier, object 1002, 300, empty text, suite, rank, true; no connection
         {0x83, 0x82, 0xDC, 0xF2, 0x07, 0xEA, 0x07, 0xAC, 0x02, 0x00, 0x03, 0x0E, 0x01}},
    };
    // Comparing whole payloads also catches an extra field. Integers go out seven bits at a time,
    // low bits first, with the high bit set on every byte but the last: 300 is 2 * 128 + 44, so it
    // becomes 0xAC, 0x02.
    for (const auto& c : cases) EXPECT_EQ(nextCall(c.send), c.payload) << c.what;
}

// Each case lists the probes whose bodies should run, and the others must stay silent. The
// negative numbers and 0x7FFFFFFF, the largest signed 32-bit value, show that the sign and the
// full width survive the trip.
TEST_F(NetMethodTest, EachKindRunsItsBodyWhereItShouldWithTheValuesSent) {
    const struct {
        const char* what;
        std::function<bool()> send;
        std::vector<Probe*> runIt;
        std::string ran;
    } cases[] = {
        {"command from the joining device", [&] { return All::call(client(1001), -1, "h\xC3\xA9", {3, 14}, true); },
         {&host(1001)}, "CmdAll -1 h\xC3\xA9 3,14 true"},
        {"command on the host runs at once", [&] { return All::call(host(1000), 7, "me", {1, 8}, false); },
         {&host(1000)}, "CmdAll 7 me 1,8 false"},
        {"client call", [&] { return AllEverywhere::call(host(1000), 0x7FFFFFFF, "all", {2, 9}, true); },
         {&host(1000), &client(1000)}, "RpcAll 2147483647 all 2,9 true"},
        {"targeted call", [&] {
             // What is passed is the host's connection to the joining device, yet the body reports
             // to-server: on arrival it is given the receiving end's own connection, which leads
             // back to the host.
             return AllToOne::call(host(1001), pair.host.find(1001)->connectionToClient(), -300, "you", {4, 13}, false);
         }, {&client(1001)}, "TargetAll -300 you 4,13 false to-server"},
    };
    const std::vector<Probe*> everyProbe = {&host(1000), &host(1001), &client(1000), &client(1001)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Probe* p : everyProbe) p->ran.clear();
        EXPECT_TRUE(c.send());
        ASSERT_TRUE(pump([&] {
            for (Probe* p : c.runIt)
                if (p->ran.empty()) return false;
            return true;
        }));
        // The wait above ends as soon as the expected bodies have run. These further rounds give a
        // call sent to the wrong device time to arrive and be noticed.
        pair.pump();
        for (Probe* p : everyProbe) {
            const bool expected = std::find(c.runIt.begin(), c.runIt.end(), p) != c.runIt.end();
            EXPECT_EQ(p->ran, expected ? std::vector<std::string>{c.ran} : std::vector<std::string>{});
        }
    }
}

TEST_F(NetMethodTest, ArgumentsThatAreNotTheBodysAreRefusedAndRunNothing) {
    // The comma fold appends the given pieces from left to right, so leaving out, repeating or
    // reordering one is enough to build a malformed message. Object 1002 is the raw peer's own
    // player.
    auto allCommand = [](auto&&... writes) {
        NetWriter w = header(Probe::kCmdCmdAll, 1002);
        (writes(w), ...);
        return w;
    };
    auto n = [](NetWriter& w) { w.writeInt(5); };
    // Written first, this becomes 2, 'a', 'b'. The receiver takes 2 for n and 97 for the text's
    // length, with only five bytes left to read: 'b', 5, 3, 14 and 1.
    auto word = [](NetWriter& w) { w.writeText("ab"); };
    auto card = [](NetWriter& w) { w.writeCard({3, 14}); };
    auto flag = [](NetWriter& w) { w.writeBool(true); };
    const struct {
        const char* what;
        NetWriter message;
        const char* line;
    } cases[] = {
        {"the last argument missing", allCommand(n, word, card), "CmdAll: truncated message"},
        {"a card without its rank", allCommand(n, word, [](NetWriter& w) { w.writeInt(3); }),
         "CmdAll: truncated packed integer"},
        {"a bool that is not one", allCommand(n, word, card, [](NetWriter& w) { w.writeByte(2); }),
         "CmdAll: bool that is neither 0 nor 1"},
        {"an argument too many", allCommand(n, word, card, flag, flag), "CmdAll: bytes after the last argument"},
        // The text's count is 2, read as the number; then 'a' (97) as the text's count.
        {"arguments in another order", allCommand(word, n, card, flag), "CmdAll: truncated message"},
    };
    Probe& target = host(1002);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first and last cases expect the same line, so one left over from the first would let
        // the last pass without a refusal of its own.
        log->clear();
        target.ran.clear();
        raw.sendFrame(NetMessageType::Command, c.message);
        // A good one after it: once it has run, the bad one has been handled.
        raw.sendFrame(NetMessageType::Command, allCommand(n, word, card, flag));
        ASSERT_TRUE(pump([&] { return !target.ran.empty(); }));
        EXPECT_TRUE(log->contains(LogLevel::Warning, c.line));
        // The exact list shows that the bad command ran nothing, and also that the link still
        // carries commands after a refusal, since all the cases share one raw peer.
        EXPECT_EQ(target.ran, std::vector<std::string>{"CmdAll 5 ab 3,14 true"}) << "only the good one ran";
    }
}

TEST_F(NetMethodTest, AReceiverThroughAnotherMemberChecksWhatAPeerSentButNotTheHostsOwnCall) {
    Probe& target = host(1002);
    // Both values are well-formed integers, so decoding accepts them and the different outcomes
    // come from acceptChecked. Each leaves one line, which is why the wait counts to two.
    for (std::int32_t v : {-4, 6}) {
        NetWriter w = header(Probe::kCmdCmdChecked, 1002);
        w.writeInt(v);
        raw.sendFrame(NetMessageType::Command, w);
    }
    ASSERT_TRUE(pump([&] { return target.ran.size() == 2; }));
    EXPECT_EQ(target.ran, (std::vector<std::string>{"turned away -4", "CmdChecked 6"}));

    // The host's own command runs the body itself.
    EXPECT_TRUE(Checked::call(host(1000), -4));
    EXPECT_EQ(host(1000).ran, std::vector<std::string>{"CmdChecked -4"});
}

TEST(NetMethodSideTest, EachKindOnTheWrongSideIsRefusedWithItsLineAndRunsNothing) {
    registerProbe();
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    auto looseObject = GameObject::create("loose");  // no identity, no session
    Probe& loose = *looseObject->addComponent<Probe>();
    // Valid arguments without identifier or object, handed straight to the receivers below. As
    // nothing in them is malformed, the refusal has to come from the side check.
    NetWriter args;
    args.writeInt(1);
    args.writeText("x");
    args.writeCard({1, 8});
    args.writeBool(false);
    const struct {
        const char* what;
        std::function<bool()> send;
        const char* line;
    } senders[] = {
        {"command", [&] { return All::call(loose, 1, "x", {1, 8}, false); },
         "Command function CmdAll called on server."},
        {"client call", [&] { return AllEverywhere::call(loose, 1, "x", {1, 8}, false); },
         "RPC Function RpcAll called on client."},
        {"targeted call", [&] { return AllToOne::call(loose, nullptr, 1, "x", {1, 8}, false); },
         "TargetRPC Function TargetAll called on client."},
    };
    // With no session there is neither an active client nor an active server, so the sending half
    // and the receiving half of each kind both refuse, each with its own wording.
    for (const auto& c : senders) {
        log->clear();
        EXPECT_FALSE(c.send()) << c.what << ": the sender says it was refused";
        EXPECT_TRUE(log->contains(LogLevel::Error, c.line)) << c.what;
    }
    const struct {
        const char* what;
        NetInvoker receiver;
        const char* line;
    } receivers[] = {
        {"command", &All::invoke, "Command CmdAll called on client."},
        {"client call", &AllEverywhere::invoke, "RPC RpcAll called on server."},
        {"targeted call", &AllToOne::invoke, "TargetRPC TargetAll called on server."},
    };
    for (const auto& c : receivers) {
        log->clear();
        // A new reader for each receiver starts at the first argument again, whatever the one
        // before consumed.
        NetReader r(args.bytes());
        c.receiver(loose, r);
        EXPECT_TRUE(log->contains(LogLevel::Error, c.line)) << c.what;
    }
    EXPECT_TRUE(loose.ran.empty());
    // No fixture removes the sink here. The checks since addSink are all EXPECT, which do not
    // leave the function, so a failed one still reaches this line.
    Log::removeSink(log);
}

}  // namespace
}  // namespace vantor::test
