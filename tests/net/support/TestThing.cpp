/*
 * Binds three remote calls of a test class to their ids and argument names, and writes and reads
 * its synchronised variables. A Call method hands its arguments to a wrapper, and the matching
 * Invoke method, registered under the class name, passes the reader to that wrapper on the running
 * side. The handlers append to ran, which tests read to see what ran and in which order.
 */
#include "tests/net/support/TestThing.h"

#include "net/NetMethod.h"

namespace vantor::test {

namespace {
using Poke = NetCommand<&TestThing::CmdPoke, TestThing::kCmdCmdPoke, "CmdPoke", "n", "word">;
using Shout = NetClientRpc<&TestThing::RpcShout, TestThing::kRpcRpcShout, "RpcShout", "card", "loud">;
using Whisper = NetTargetRpc<&TestThing::TargetWhisper, TestThing::kTargetRpcTargetWhisper, "TargetWhisper", "n">;
}  // namespace

void TestThing::registerNetworkClass() {
    Poke::registerIn("TestThing", &InvokeCmdCmdPoke);
    Shout::registerIn("TestThing", &InvokeRpcRpcShout);
    Whisper::registerIn("TestThing", &InvokeRpcTargetWhisper);
    // The types stand in the order of the dirty bits and of the writes in OnSerialize: Level,
    // Label, Flag.
    NetRegistry::registerSyncVars("TestThing", {NetArgType::Int, NetArgType::Text, NetArgType::Bool});
    NetRegistry::registerClass("TestThing", 0);
}

void TestThing::CallCmdPoke(std::int32_t n, const std::string& word) { Poke::call(*this, n, word); }
void TestThing::CallRpcShout(const CardValue& card, bool loud) { Shout::call(*this, card, loud); }
void TestThing::CallTargetWhisper(const NetConnectionRef& connection, std::int32_t n) {
    Whisper::call(*this, connection, n);
}

void TestThing::InvokeCmdCmdPoke(NetworkBehaviour& obj, NetReader& reader) { Poke::invoke(obj, reader); }
void TestThing::InvokeRpcRpcShout(NetworkBehaviour& obj, NetReader& reader) { Shout::invoke(obj, reader); }
void TestThing::InvokeRpcTargetWhisper(NetworkBehaviour& obj, NetReader& reader) { Whisper::invoke(obj, reader); }

void TestThing::CmdPoke(std::int32_t n, const std::string& word) {
    ran.push_back("CmdPoke " + std::to_string(n) + " " + word);
    // Goes through the setter rather than assigning Level, so that setSyncVar gets bit 1 for the
    // change.
    NetworkLevel(n);
}

void TestThing::RpcShout(const CardValue& card, bool loud) {
    // Level is recorded as it stands when the call runs, which shows whether a state update was
    // applied before it.
    ran.push_back("RpcShout " + std::to_string(card.suite) + "," + std::to_string(card.rank) + " " +
                  std::to_string(loud) + " level " + std::to_string(Level));
}

void TestThing::TargetWhisper(const NetConnectionRef& connection, std::int32_t n) {
    ran.push_back("TargetWhisper " + std::to_string(n) + (connection && connection->isToServer() ? " to-server" : ""));
}

bool TestThing::OnSerialize(NetWriter& w, bool initialState) const {
    if (initialState) {
        w.writeInt(Level);
        w.writeText(Label);
        w.writeBool(Flag);
        return true;
    }
    // An update starts with its mask, then holds just the marked values. With Level and Flag
    // changed the mask is 5, followed by Level and Flag. With nothing changed a 0 is still
    // written, and the result is false.
    const std::uint32_t bits = syncVarDirtyBits();
    w.writeUInt(bits);
    if (bits & 1u) w.writeInt(Level);
    if (bits & 2u) w.writeText(Label);
    if (bits & 4u) w.writeBool(Flag);
    return bits != 0;
}

// Reads must keep the order of OnSerialize, as the values carry no tags. Fields are assigned
// directly, so receiving a state does not go through setSyncVar.
void TestThing::OnDeserialize(NetReader& r, bool initialState) {
    if (initialState) {
        Level = r.readInt();
        Label = r.readText();
        Flag = r.readBool();
        return;
    }
    const std::uint32_t bits = r.readUInt();
    if (bits & 1u) Level = r.readInt();
    if (bits & 2u) Label = r.readText();
    if (bits & 4u) Flag = r.readBool();
}

}  // namespace vantor::test
