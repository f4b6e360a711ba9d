/*
 * Carries the calls of a networked test class from caller to body and its three variables from one
 * copy to another. A Call method checks the sender and writes the arguments; the matching Invoke
 * method checks the receiver, reads them back in the same order and runs the body, which notes
 * itself in ran. The registration ties each id to its Invoke method, so it has to run before calls
 * are dispatched. State goes separately, through OnSerialize and OnDeserialize.
 */
#include "tests/net/support/TestThing.h"

namespace vantor::test {

void TestThing::registerNetworkClass() {
    // The argument lists repeat the order in which the Call method writes and the Invoke method
    // reads; change all three together.
    NetRegistry::registerCommand("TestThing", kCmdCmdPoke, "CmdPoke",
                                 {{NetArgType::Int, "n"}, {NetArgType::Text, "word"}}, &InvokeCmdCmdPoke);
    NetRegistry::registerRpc("TestThing", kRpcRpcShout, "RpcShout", NetCallKind::ClientRpc,
                             {{NetArgType::Card, "card"}, {NetArgType::Bool, "loud"}}, &InvokeRpcRpcShout);
    NetRegistry::registerRpc("TestThing", kTargetRpcTargetWhisper, "TargetWhisper", NetCallKind::TargetRpc,
                             {{NetArgType::Int, "n"}}, &InvokeRpcTargetWhisper);
    NetRegistry::registerSyncVars("TestThing", {NetArgType::Int, NetArgType::Text, NetArgType::Bool});
    NetRegistry::registerClass("TestThing", 0);
}

void TestThing::CallCmdPoke(std::int32_t n, const std::string& word) {
    // RunHere calls the body directly and writes no bytes; only Send goes through the writer and,
    // on the other side, InvokeCmdCmdPoke.
    switch (routeCommand("CmdPoke")) {
    case CommandRoute::Refused: return;
    case CommandRoute::RunHere: CmdPoke(n, word); return;
    case CommandRoute::Send: break;
    }
    NetWriter w;
    w.writeInt(n);
    w.writeText(word);
    sendCommand(kCmdCmdPoke, w);
}

void TestThing::CallRpcShout(const CardValue& card, bool loud) {
    if (!rpcSenderAllowed("RpcShout")) return;
    NetWriter w;
    w.writeCard(card);
    w.writeBool(loud);
    sendRpc(kRpcRpcShout, w);
}

void TestThing::CallTargetWhisper(const NetConnectionRef& connection, std::int32_t n) {
    if (!targetSenderAllowed(connection, "TargetWhisper")) return;
    NetWriter w;
    w.writeInt(n);
    sendTargetRpc(connection, kTargetRpcTargetWhisper, w);
}

void TestThing::InvokeCmdCmdPoke(NetworkBehaviour& obj, NetReader& reader) {
    if (!commandReceiverAllowed(obj, "CmdPoke")) return;
    // Reading into named locals fixes the order. Two reads inside one argument list could run in
    // either order, as C++ leaves that unspecified.
    const std::int32_t n = reader.readInt();
    const std::string word = reader.readText();
    static_cast<TestThing&>(obj).CmdPoke(n, word);
}

void TestThing::InvokeRpcRpcShout(NetworkBehaviour& obj, NetReader& reader) {
    if (!rpcReceiverAllowed(obj, "RpcShout")) return;
    const CardValue card = reader.readCard();
    const bool loud = reader.readBool();
    static_cast<TestThing&>(obj).RpcShout(card, loud);
}

void TestThing::InvokeRpcTargetWhisper(NetworkBehaviour& obj, NetReader& reader) {
    if (!targetReceiverAllowed(obj, "TargetWhisper")) return;
    auto& self = static_cast<TestThing&>(obj);
    // The connection is not part of the payload. The receiver passes its own connection to the
    // server, which is why the body can log " to-server".
    self.TargetWhisper(self.connectionToServer(), reader.readInt());
}

void TestThing::CmdPoke(std::int32_t n, const std::string& word) {
    ran.push_back("CmdPoke " + std::to_string(n) + " " + word);
    // Goes through the setter and not the field, so a poke also hands bit 1 to setSyncVar for the
    // next state update.
    NetworkLevel(n);
}

void TestThing::RpcShout(const CardValue& card, bool loud) {
    // Level is logged as it stands when the call runs, which shows whether a state update came
    // before it: card 3,14, loud, with Level 5 gives "RpcShout 3,14 1 level 5".
    ran.push_back("RpcShout " + std::to_string(card.suite) + "," + std::to_string(card.rank) + " " +
                  std::to_string(loud) + " level " + std::to_string(Level));
}

void TestThing::TargetWhisper(const NetConnectionRef& connection, std::int32_t n) {
    ran.push_back("TargetWhisper " + std::to_string(n) + (connection && connection->isToServer() ? " to-server" : ""));
}

// The initial state has all three values and no mask. An update starts with the mask: bits 5
// writes 5, Level and Flag, and skips Label. With no bits set the 0 mask is still written, and the
// result is false.
bool TestThing::OnSerialize(NetWriter& w, bool initialState) const {
    if (initialState) {
        w.writeInt(Level);
        w.writeText(Label);
        w.writeBool(Flag);
        return true;
    }
    const std::uint32_t bits = syncVarDirtyBits();
    w.writeUInt(bits);
    if (bits & 1u) w.writeInt(Level);
    if (bits & 2u) w.writeText(Label);
    if (bits & 4u) w.writeBool(Flag);
    return bits != 0;
}

// Mirrors OnSerialize, so initialState must be the same on both sides or the first value is taken
// for the mask. Fields are assigned directly, not through the setters, so receiving does not mark
// them as changed here.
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
