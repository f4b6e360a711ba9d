#pragma once

#include "cards/CardValue.h"
#include "multiplayer/MatchSeat.h"
#include "net/NetworkBehaviour.h"
#include "profile/PlayerName.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

// The networked player object: one per player, created by the host when a
// device asks for it and copied to the other device by the session. It
// carries the player's number and public profile in synchronised variables,
// the player's card slots on this machine (MatchSeat), and the remote calls
// through which the two machines act on this player. The calls that touch
// the match are handed to the match controller of the scene.
class Player : public NetworkBehaviour, public MatchSeat {
public:
    // Template number of the player object on both machines.
    static constexpr std::uint32_t kAssetId = 1;
    static constexpr const char* kTag = "Player";
    // A published name longer than this many characters is cut.
    static constexpr std::size_t kMaxNameLength = vantor::PlayerName::kMaxLength;

    static constexpr std::uint32_t kCmdCmdsetTrump = 0xBB54A099;
    static constexpr std::uint32_t kCmdCmdThrowCard = 0xB70F78D5;
    static constexpr std::uint32_t kCmdCmdAnimateMovePlayer = 0xB64D2292;
    static constexpr std::uint32_t kCmdCmdViewCard = 0xB2AA55B6;
    static constexpr std::uint32_t kCmdCmdSetTurn = 0x062AD97E;
    static constexpr std::uint32_t kCmdCmdSetName = 0x0627D38C;
    static constexpr std::uint32_t kCmdCmdSendVibrate = 0x66CD86C6;
    static constexpr std::uint32_t kCmdCmdLeave = 0x1EAFC0DE;
    static constexpr std::uint32_t kRpcRpcThrowCard = 0x581D45BF;
    static constexpr std::uint32_t kRpcRpcViewCard = 0xAF9A438C;
    static constexpr std::uint32_t kTargetRpcTargettrumpSelection = 0xFB1281E2;
    static constexpr std::uint32_t kTargetRpcTargetSetPosition = 0xC6FD90BB;
    static constexpr std::uint32_t kTargetRpcTargetUpdateProfile = 0x238A79B0;
    static constexpr std::uint32_t kTargetRpcTargetSetName = 0xA1DD0B1D;
    static constexpr std::uint32_t kTargetRpcTargetSendVibrate = 0x2F0A8DD7;

    static void registerNetworkClass();
    std::string_view netClassName() const override { return "Player"; }

    // ---- fields ----
    CardValue playedCard{};
    std::int32_t ClientId = 0;  // sync bit 1
    NetConnectionRef NetCon;    // host only
    std::int32_t PlayerImage = 0;     // sync bit 2
    std::string PlayerName = " ";     // sync bit 4
    std::int32_t Coins = 0;           // sync bit 8
    std::int32_t TotalMatches = 0;    // sync bit 16
    std::int32_t WinMatches = 0;      // sync bit 32
    std::int32_t WinCoins = 0;        // sync bit 64

    // The player object numbered n in the loaded scene, found by tag.
    static Player* numbered(std::int32_t n);
    std::int32_t getPlayerID() const { return ClientId; }
    void setPlayerID(std::int32_t id) { NetworkClientId(id); }
    void NetworkClientId(std::int32_t v) { setSyncVar(ClientId, v, 1u); }
    void NetworkPlayerImage(std::int32_t v) { setSyncVar(PlayerImage, v, 2u); }
    void NetworkPlayerName(const std::string& v) { setSyncVar(PlayerName, v, 4u); }
    void NetworkCoins(std::int32_t v) { setSyncVar(Coins, v, 8u); }
    void NetworkTotalMatches(std::int32_t v) { setSyncVar(TotalMatches, v, 16u); }
    void NetworkWinMatches(std::int32_t v) { setSyncVar(WinMatches, v, 32u); }
    void NetworkWinCoins(std::int32_t v) { setSyncVar(WinCoins, v, 64u); }
    bool OnSerialize(NetWriter& writer, bool initialState) const override;
    void OnDeserialize(NetReader& reader, bool initialState) override;

    // The player's published profile has reached this machine (set by the
    // owner's own publication or by the host's values arriving).
    bool profileKnown() const { return profileKnown_; }
    // The host's values of the profile have arrived here (joining device).
    bool profileFromHost() const { return profileFromHost_; }

    // ---- MatchSeat ----
    std::int32_t PlayerID() const override { return ClientId; }
    std::string playerName() const override { return PlayerName; }
    std::int32_t playerImage() const override { return PlayerImage; }
    std::int32_t coins() const override { return profileKnown_ ? Coins : -1; }
    NetConnectionRef netCon() const override { return NetCon; }

    // ---- senders ----
    void CallCmdsetTrump(std::int32_t suite) override;
    void CallCmdThrowCard(CardValue cardValue) override;
    void CallCmdAnimateMovePlayer(std::int32_t i, std::int32_t pid) override;
    void CallCmdViewCard(std::int32_t i) override;
    void CallCmdSetTurn(std::int32_t i) override;
    void CallCmdSetName(std::int32_t dp, const std::string& playerName, std::int32_t coins,
                        std::int32_t totalMatches, std::int32_t winMatches, std::int32_t winCoins);
    void CallCmdSendVibrate() override;
    void CallCmdLeave() override;
    void CallRpcThrowCard(CardValue cardValue) override;
    void CallRpcViewCard(std::int32_t i) override;
    void CallTargettrumpSelection(const NetConnectionRef& connection) override;
    void CallTargetSetPosition(const NetConnectionRef& connection) override;
    void CallTargetUpdateProfile(const NetConnectionRef& connection, std::int32_t coins, bool win) override;
    void CallTargetSetName(const NetConnectionRef& connection) override;
    void CallTargetSendVibrate(const NetConnectionRef& connection) override;

    // ---- receivers ----
    static void InvokeCmdCmdsetTrump(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdThrowCard(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdAnimateMovePlayer(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdViewCard(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdSetTurn(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdSetName(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdSendVibrate(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeCmdCmdLeave(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcRpcThrowCard(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcRpcViewCard(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcTargettrumpSelection(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcTargetSetPosition(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcTargetUpdateProfile(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcTargetSetName(NetworkBehaviour& obj, NetReader& reader);
    static void InvokeRpcTargetSendVibrate(NetworkBehaviour& obj, NetReader& reader);

    // ---- bodies ----
    void CmdsetTrump(std::int32_t suite);
    void CmdThrowCard(CardValue cardValue);
    void CmdAnimateMovePlayer(std::int32_t i, std::int32_t pid);
    void CmdViewCard(std::int32_t i);
    void CmdSetTurn(std::int32_t i);
    void CmdSetName(std::int32_t dp, const std::string& playerName, std::int32_t coins, std::int32_t totalMatches,
                    std::int32_t winMatches, std::int32_t winCoins);
    void CmdSendVibrate();
    // The joining player leaves the running game on purpose.
    void CmdLeave();
    void RpcThrowCard(CardValue cardValue);
    void RpcViewCard(std::int32_t i);
    void TargettrumpSelection(const NetConnectionRef& connection);
    void TargetSetPosition(const NetConnectionRef& connection);
    void TargetUpdateProfile(const NetConnectionRef& connection, std::int32_t coins, bool win);
    void TargetSetName(const NetConnectionRef& connection);
    void TargetSendVibrate(const NetConnectionRef& connection);

    // A published name as either machine keeps it: the same rule as a name
    // typed or stored (PlayerName::bounded).
    static std::string cleanName(const std::string& name);

protected:
    void start() override;

private:
    // The joining machine's check of a player number the host sends.
    void takePlayerNumber(std::int32_t n);
    void SetProfile();
    // Host: a device's profile as it arrives, checked before CmdSetName: taken
    // only as the answer to TargetSetName, and its name cut to the bound.
    void acceptName(std::int32_t dp, const std::string& playerName, std::int32_t coins, std::int32_t totalMatches,
                    std::int32_t winMatches, std::int32_t winCoins);
    // Host: a refusal of the match is counted against the sending device.
    void report(const std::optional<std::string>& refusal, const char* call);

    bool profileKnown_ = false;
    bool profileFromHost_ = false;
    // Host: the device has been asked for its profile and has not answered.
    bool nameAsked_ = false;
};

}  // namespace vantor
