// Every remote call of the two-device game is registered once, on its
// class, under its identifier, with its arguments in wire order; and the
// player object's variables travel as the wire expects.

#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/Player.h"
#include "multiplayer/SetupScene.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/NetWriter.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One expected registration. The class and the identifier together find the call, so a wrong value
// in either shows up as a missing call and not as a mismatch.
struct Entry {
    const char* className;
    // Has to be unique across all the classes, not just within its own, because the tally in the
    // test counts by identifier alone.
    std::uint32_t id;
    const char* name;
    NetCallKind kind;
    std::vector<NetArgType> args;
};

TEST(CallCatalogueTest, EveryCallIsRegisteredOnceOnItsClassWithItsArguments) {
    // Registration has to come before the registry is read. Only two classes are asked for by
    // name, so the other four in the catalogue must be registered through these calls or before
    // the test runs.
    Player::registerNetworkClass();
    SetupScene::registerNetworkClass();
    using A = NetArgType;
    const auto C = NetCallKind::Command, R = NetCallKind::ClientRpc, T = NetCallKind::TargetRpc;
    // The names are compared exactly, odd capitals included, and the arguments position by
    // position. CmdsetTrump stands here twice, on two classes, with a different identifier for
    // each.
    const std::vector<Entry> catalogue = {
        {"Player", 0xBB54A099, "CmdsetTrump", C, {A::Int}},
        {"Player", 0xB70F78D5, "CmdThrowCard", C, {A::Card}},
        {"Player", 0xB64D2292, "CmdAnimateMovePlayer", C, {A::Int, A::Int}},
        {"Player", 0xB2AA55B6, "CmdViewCard", C, {A::Int}},
        {"Player", 0x062AD97E, "CmdSetTurn", C, {A::Int}},
        {"Player", 0x0627D38C, "CmdSetName", C, {A::Int, A::Text, A::Int, A::Int, A::Int, A::Int}},
        {"Player", 0x66CD86C6, "CmdSendVibrate", C, {}},
        {"Player", 0x581D45BF, "RpcThrowCard", R, {A::Card}},
        {"Player", 0xAF9A438C, "RpcViewCard", R, {A::Int}},
        {"Player", 0xFB1281E2, "TargettrumpSelection", T, {}},
        {"Player", 0xC6FD90BB, "TargetSetPosition", T, {}},
        {"Player", 0x238A79B0, "TargetUpdateProfile", T, {A::Int, A::Bool}},
        {"Player", 0xA1DD0B1D, "TargetSetName", T, {}},
        {"Player", 0x2F0A8DD7, "TargetSendVibrate", T, {}},
        {"Player", 0x1EAFC0DE, "CmdLeave", C, {}},
        {"MultiPlayerGameController", 0xA29BB4AD, "RpcSetBet", R, {A::Int}},
        {"MultiPlayerGameController", 0xBC2E6123, "RpcReSetGame", R, {}},
        {"MultiPlayerGameController", 0x7372D1E1, "RpcSetTrumpCaller", R, {A::Int}},
        {"MultiPlayerGameController", 0x38F5E29F, "RpcStartTheGame", R, {}},
        {"MultiPlayerGameController", 0x6822A17D, "RpcAssignCard", R, {A::Card, A::Int, A::Int, A::Int}},
        {"MultiPlayerGameController", 0xD06C8F76, "RpcAssignHandOpenCard", R, {A::Card, A::Int, A::Int}},
        {"MultiPlayerGameController", 0xA2F1FB3E, "RpcshowOpenCards", R, {A::Bool}},
        {"MultiPlayerGameController", 0x02642878, "RpcShowCardForTrumSelection", R, {A::Int, A::Bool}},
        {"MultiPlayerGameController", 0xC7103535, "RpcAnimateMovePlayer", R, {A::Int, A::Int}},
        {"MultiPlayerGameController", 0x4DAAB401, "RpcsetTurn", R, {A::Int}},
        {"MultiPlayerGameController", 0x06DE1B5E, "RpchideTableCard", R, {}},
        {"MultiPlayerGameController", 0x135F062B, "RpcUpdateScore", R, {A::Int}},
        {"MultiPlayerGameController", 0x6E37F4F7, "RpcShowScore", R, {}},
        {"MultiPlayerGameController", 0xAE4B9444, "RpcGameOver", R, {A::Int}},
        {"MultiPlayerGameController", 0x5C0FA11E, "RpcShortOfCoins", R, {A::Int}},
        {"MultiPlayerGameController", 0x1EAF0A11, "RpcForfeit", R, {A::Int}},
        {"MultiPlayerGameController", 0x5E5A7AB1, "RpcResumeState", R, {A::Text}},
        {"MPScoreCardManager", 0xA93F81F5, "RpcAddScore", R, {A::Int, A::Int}},
        {"MPSelectTrumpCaller", 0x7D4650CB, "RpcShowChosen", R, {A::Int}},
        {"MPSelectTrumpCaller", 0x8CC19BF8, "RpcStartGame", R, {}},
        {"MPSelectTrumpCaller", 0xF3C9DD82, "RpcSelectTrump", R, {}},
        {"MPTrumpSelectionManager", 0x3CCEF3F0, "CmdsetTrump", C, {A::Int}},
        {"MPTrumpSelectionManager", 0x5A469399, "RpcshowTrumpSelectorName", R, {}},
        {"MPTrumpSelectionManager", 0xBE8E9149, "RpcshowTrumpSuite", R, {A::Int}},
        {"MPTrumpSelectionManager", 0x39BEE1C6, "RpcsetTrump", R, {A::Int}},
        {"SetupScene", 0x1F121B38, "RpcSetup", R, {}},
    };
    std::map<std::uint32_t, int> seen;
    // Counts over every class at once, so an identifier used by two classes gives 2 and fails just
    // like a call registered twice.
    for (const NetCall& c : NetRegistry::allCalls()) ++seen[c.id];
    for (const Entry& e : catalogue) {
        SCOPED_TRACE(e.name);
        // Indexing the map adds a zero for an identifier that was not found, so an unregistered
        // call is reported as registered 0 times.
        EXPECT_EQ(seen[e.id], 1) << "registered " << seen[e.id] << " times";
        // Commands have a lookup of their own, while client and target calls share the other one.
        // Only the comparison of kind further down tells those two apart.
        const NetCall* call = e.kind == NetCallKind::Command ? NetRegistry::command(e.className, e.id)
                                                             : NetRegistry::rpc(e.className, e.id);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->name, e.name);
        EXPECT_EQ(call->kind, e.kind);
        // Stops the test on a different count, since the loop below indexes both lists by the
        // expected length.
        ASSERT_EQ(call->args.size(), e.args.size());
        for (std::size_t i = 0; i < e.args.size(); ++i) EXPECT_EQ(call->args[i].type, e.args[i]) << i;
    }
    for (const char* cls : {"Player", "MultiPlayerGameController", "MPScoreCardManager", "MPSelectTrumpCaller",
                            "MPTrumpSelectionManager", "SetupScene"})
        EXPECT_TRUE(NetRegistry::classRegistered(cls)) << cls;
}

// Takes one player through a full state, an empty update and an update of one variable, then
// replays the full state and the last update on a second player to show that the two forms fit
// together.
TEST(PlayerWireTest, FullStateAndUpdatesCarryTheVariablesInDeclaredOrder) {
    HeadlessDriver driver;
    auto object = GameObject::create("Player");
    auto* p = object->addComponent<Player>();
    p->NetworkClientId(2);
    p->NetworkPlayerImage(5);
    p->NetworkPlayerName("Bo");
    p->NetworkCoins(300);
    p->NetworkTotalMatches(4);
    p->NetworkWinMatches(1);
    p->NetworkWinCoins(-1);
    NetWriter full;
    p->OnSerialize(full, true);
    // The full state has no mask in front. The name is preceded by its length, 2. Numbers go out
    // seven bits at a time, lowest first, with the high bit set while more follow: 300 is 0xAC,
    // 0x02. A negative number is sent as its unsigned 32-bit pattern, so -1 takes five bytes.
    EXPECT_EQ(full.bytes(), (Bytes{2, 5, 2, 'B', 'o', 0xAC, 0x02, 4, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));

    // The setters above left their marks, which would otherwise count as changes in the next
    // update.
    p->clearSyncVarDirtyBits();
    NetWriter nothing;
    EXPECT_FALSE(p->OnSerialize(nothing, false));
    // An update starts with a mask of the changed variables, so even an empty one writes a single
    // zero byte.
    EXPECT_EQ(nothing.bytes(), (Bytes{0}));

    p->NetworkCoins(300);  // the same value marks nothing
    p->NetworkCoins(128);
    NetWriter coins;
    EXPECT_TRUE(p->OnSerialize(coins, false));
    // Coins is the fourth variable, so its mask bit is 1 << 3, or 8. The value 128 no longer fits
    // in seven bits and becomes 0x80, 0x01.
    EXPECT_EQ(coins.bytes(), (Bytes{8, 0x80, 0x01}));

    // Read back on another copy: only the coins change.
    auto copyObject = GameObject::create("Copy");
    auto* copy = copyObject->addComponent<Player>();
    NetReader r(full.bytes());
    copy->OnDeserialize(r, true);
    NetReader u(coins.bytes());
    // The flag has to match the one used for writing: with true, the mask byte 8 would be taken
    // for the first variable.
    copy->OnDeserialize(u, false);
    EXPECT_EQ(copy->Coins, 128);
    EXPECT_EQ(copy->PlayerName, "Bo");
    EXPECT_EQ(copy->WinCoins, -1);
}

// A name from the other machine keeps to the rule of a typed name: what
// could hide or reorder text on this screen is dropped, the rest kept.
TEST(PlayerWireTest, NamesAreKeptWithinTheirBound) {
    // The 40 letters must not be fewer than the name limit, or the expected text would be longer
    // than the input. The isolate case is split into two literals because a hex escape takes in
    // every hex digit after it, and the letter b is one.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Ann", "Ann"},
        {std::string(40, 'x'), std::string(Player::kMaxNameLength, 'x')},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},               // two-byte letters count once
        {"ab\ncd", "abcd"},                        // control character
        {"ab\xC2\x85x", "abx"},                    // C1 control
        {"Eve\xE2\x80\xAEtxt.exe", "Evetxt.exe"},  // U+202E, right-to-left override
        {"a\xE2\x81\xA6" "b\xE2\x81\xA9", "ab"},    // an isolate and its end
        {"ab\xFF", "ab"},                          // not UTF-8
        {"ab\xE2\x82", "ab"},                       // cut sequence
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Player::cleanName(c.in), c.out) << c.in;
}

// The same through the wire reader, as the joining machine reads the host's
// player: a hidden control is dropped, a name that is not UTF-8 refused.
TEST(PlayerWireTest, ANameReadFromTheWireIsCleaned) {
    HeadlessDriver driver;
    // Writes a full state by hand, in the order the player itself uses: client, image, name,
    // coins, matches, wins and won coins. It can therefore carry names that no setter has touched.
    const auto state = [](const std::string& name) {
        NetWriter w;
        w.writeInt(2);
        w.writeInt(1);
        w.writeText(name);
        for (int value : {300, 4, 1, 0}) w.writeInt(value);
        return w;
    };
    auto object = GameObject::create("Copy");
    auto* copy = object->addComponent<Player>();

    // U+202E stands before the letters and the C1 control U+009B after them. Both are valid UTF-8,
    // so the reader stays ok and only the cleaning removes them.
    const NetWriter overridden = state("\xE2\x80\xAEnnA\xC2\x9B");
    NetReader r(overridden.bytes());
    copy->OnDeserialize(r, true);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(copy->PlayerName, "nnA");
    // The coins follow the name on the wire, so a right value here shows that dropping characters
    // did not shift the reading position.
    EXPECT_EQ(copy->Coins, 300);

    // The bytes C0 AF would decode to 0x2F, but UTF-8 allows two bytes only from 0x80 upwards, so
    // this spelling is invalid.
    const NetWriter broken = state("Bo\xC0\xAF");  // an overlong '/'
    NetReader b(broken.bytes());
    copy->OnDeserialize(b, true);
    EXPECT_FALSE(b.ok());
    // The copy already holds a name from the first read. Whatever it keeps after the refusal, the
    // broken bytes must not be in it.
    EXPECT_EQ(copy->PlayerName.find('\xC0'), std::string::npos);
}

// The scene is loaded without starting a server, and the call is then made directly on its
// controller. The refusal is looked for in the log, so the sink has to be in place before the
// call.
TEST(PlayerWireTest, AClientCallOnAMachineWithoutAServerIsRefusedWithItsLine) {
    HeadlessDriver driver;
    SceneCatalog::registerAll(driver.engine());
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    ASSERT_TRUE(driver.loadScene("MultiplayerGame"));
    auto* gc = driver.findComponent<MultiPlayerGameController>("GameController");
    ASSERT_NE(gc, nullptr);
    gc->CallRpcShowScore();
    EXPECT_TRUE(log->contains("RPC Function RpcShowScore called on client."));
    // The sink was added through a static call and is not tied to the driver, so it is taken out
    // here to keep it from collecting the lines of later tests.
    Log::removeSink(log);
}

}  // namespace
}  // namespace vantor
