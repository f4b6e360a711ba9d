#pragma once

#include "net/NetRegistry.h"
#include "net/NetworkBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

// A networked class of the tests' own, with one call of each kind and three
// synchronised variables, so the layer is tested apart from the game.
class TestThing : public NetworkBehaviour {
public:
    static constexpr std::uint32_t kCmdCmdPoke = 0x7E570001;
    static constexpr std::uint32_t kRpcRpcShout = 0x7E570002;
    static constexpr std::uint32_t kTargetRpcTargetWhisper = 0x7E570003;

    static void registerNetworkClass();
    std::string_view netClassName() const override { return "TestThing"; }

    void CallCmdPoke(std::int32_t n, const std::string& word);
    void CallRpcShout(const CardValue& card, bool loud);
    void CallTargetWhisper(const NetConnectionRef& connection, std::int32_t n);

    static void InvokeCmdCmdPoke(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcRpcShout(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcTargetWhisper(NetworkBehaviour& obj, NetReader& reader);

    void CmdPoke(std::int32_t n, const std::string& word);
    void RpcShout(const CardValue& card, bool loud);
    void TargetWhisper(const NetConnectionRef& connection, std::int32_t n);

    // Synchronised: Level (bit 1), Label (bit 2), Flag (bit 4).
    std::int32_t Level = 0;
    std::string Label = " ";
    bool Flag = false;
    void NetworkLevel(std::int32_t v) { setSyncVar(Level, v, 1u); }
    void NetworkLabel(const std::string& v) { setSyncVar(Label, v, 2u); }
    void NetworkFlag(bool v) { setSyncVar(Flag, v, 4u); }
    bool OnSerialize(NetWriter& w, bool initialState) const override;
    void OnDeserialize(NetReader& r, bool initialState) override;

    // What ran here, in order: "CmdPoke 3 hi", "RpcShout 3,14 1", ...
    std::vector<std::string> ran;
};

}  // namespace vantor::test
