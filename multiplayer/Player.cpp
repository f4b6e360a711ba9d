#include "multiplayer/Player.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "multiplayer/MatchReferee.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/Session.h"
#include "profile/PlayerName.h"
#include "profile/UserProfileManager.h"
#include "services/VibrationManager.h"

#include <algorithm>

namespace vantor {

namespace {

constexpr const char* kClass = "Player";

Player& self(NetworkBehaviour& obj) { return static_cast<Player&>(obj); }

MultiPlayerGameController* controller() { return MultiPlayerGameController::instance.get(); }

const char* const kNoMatch = "no match is being played on this table";

}  // namespace

void Player::registerNetworkClass() {
    using A = NetArgType;
    NetRegistry::registerCommand(kClass, kCmdCmdsetTrump, "CmdsetTrump", {{A::Int, "suite"}}, &InvokeCmdCmdsetTrump);
    NetRegistry::registerCommand(kClass, kCmdCmdThrowCard, "CmdThrowCard", {{A::Card, "cardValue"}},
                                 &InvokeCmdCmdThrowCard);
    NetRegistry::registerCommand(kClass, kCmdCmdAnimateMovePlayer, "CmdAnimateMovePlayer",
                                 {{A::Int, "i"}, {A::Int, "pid"}}, &InvokeCmdCmdAnimateMovePlayer);
    NetRegistry::registerCommand(kClass, kCmdCmdViewCard, "CmdViewCard", {{A::Int, "i"}}, &InvokeCmdCmdViewCard);
    NetRegistry::registerCommand(kClass, kCmdCmdSetTurn, "CmdSetTurn", {{A::Int, "i"}}, &InvokeCmdCmdSetTurn);
    NetRegistry::registerCommand(kClass, kCmdCmdSetName, "CmdSetName",
                                 {{A::Int, "dp"},
                                  {A::Text, "playerName"},
                                  {A::Int, "coins"},
                                  {A::Int, "totalMatches"},
                                  {A::Int, "winMatches"},
                                  {A::Int, "winCoins"}},
                                 &InvokeCmdCmdSetName);
    NetRegistry::registerCommand(kClass, kCmdCmdSendVibrate, "CmdSendVibrate", {}, &InvokeCmdCmdSendVibrate);
    NetRegistry::registerRpc(kClass, kRpcRpcThrowCard, "RpcThrowCard", NetCallKind::ClientRpc,
                             {{A::Card, "cardValue"}}, &InvokeRpcRpcThrowCard);
    NetRegistry::registerRpc(kClass, kRpcRpcViewCard, "RpcViewCard", NetCallKind::ClientRpc, {{A::Int, "i"}},
                             &InvokeRpcRpcViewCard);
    NetRegistry::registerRpc(kClass, kTargetRpcTargettrumpSelection, "TargettrumpSelection", NetCallKind::TargetRpc,
                             {}, &InvokeRpcTargettrumpSelection);
    NetRegistry::registerRpc(kClass, kTargetRpcTargetSetPosition, "TargetSetPosition", NetCallKind::TargetRpc, {},
                             &InvokeRpcTargetSetPosition);
    NetRegistry::registerRpc(kClass, kTargetRpcTargetUpdateProfile, "TargetUpdateProfile", NetCallKind::TargetRpc,
                             {{A::Int, "coins"}, {A::Bool, "win"}}, &InvokeRpcTargetUpdateProfile);
    NetRegistry::registerRpc(kClass, kTargetRpcTargetSetName, "TargetSetName", NetCallKind::TargetRpc, {},
                             &InvokeRpcTargetSetName);
    NetRegistry::registerRpc(kClass, kTargetRpcTargetSendVibrate, "TargetSendVibrate", NetCallKind::TargetRpc, {},
                             &InvokeRpcTargetSendVibrate);
    NetRegistry::registerSyncVars(kClass, {A::Int, A::Int, A::Text, A::Int, A::Int, A::Int, A::Int});
    NetRegistry::registerClass(kClass, 0);
}

Player* Player::numbered(std::int32_t n) {
    for (GameObject* o : Engine::current().findGameObjectsWithTag(kTag))
        if (auto* p = o->getComponent<Player>(); p && p->ClientId == n) return p;
    return nullptr;
}

void Player::start() { Log::info("Player Has Joined ID " + std::to_string(ClientId)); }

// ---- synchronised variables ----------------------------------------------------

bool Player::OnSerialize(NetWriter& w, bool initialState) const {
    if (initialState) {
        w.writeInt(ClientId);
        w.writeInt(PlayerImage);
        w.writeText(PlayerName);
        w.writeInt(Coins);
        w.writeInt(TotalMatches);
        w.writeInt(WinMatches);
        w.writeInt(WinCoins);
        return true;
    }
    const std::uint32_t bits = syncVarDirtyBits();
    w.writeUInt(bits);
    if (bits & 1u) w.writeInt(ClientId);
    if (bits & 2u) w.writeInt(PlayerImage);
    if (bits & 4u) w.writeText(PlayerName);
    if (bits & 8u) w.writeInt(Coins);
    if (bits & 16u) w.writeInt(TotalMatches);
    if (bits & 32u) w.writeInt(WinMatches);
    if (bits & 64u) w.writeInt(WinCoins);
    return bits != 0;
}

void Player::OnDeserialize(NetReader& r, bool initialState) {
    // What the host sends about a player is shown, never trusted further:
    // a name is kept within the same bounds the host applies.
    if (initialState) {
        ClientId = r.readInt();
        PlayerImage = r.readInt();
        PlayerName = cleanName(r.readText());
        Coins = r.readInt();
        TotalMatches = r.readInt();
        WinMatches = r.readInt();
        WinCoins = r.readInt();
        return;
    }
    const std::uint32_t bits = r.readUInt();
    if (bits & 1u) ClientId = r.readInt();
    if (bits & 2u) PlayerImage = r.readInt();
    if (bits & 4u) PlayerName = cleanName(r.readText());
    if (bits & 8u) Coins = r.readInt();
    if (bits & 16u) TotalMatches = r.readInt();
    if (bits & 32u) WinMatches = r.readInt();
    if (bits & 64u) WinCoins = r.readInt();
    if (bits & ~1u) profileKnown_ = profileFromHost_ = true;
}

std::string Player::cleanName(const std::string& name) { return PlayerName::bounded(name); }

// ---- host-side refusals ----------------------------------------------------------

void Player::report(const std::optional<std::string>& refusal, const char* call) {
    if (!refusal) return;
    const NetConnectionRef& from = connectionToClient();
    if (Session* s = session(); s && from && !from->isLocal())
        s->reportRefusal(from, std::string(call) + ": " + *refusal);
    else
        Log::warning(std::string(call) + " refused: " + *refusal);
}

// ---- senders ---------------------------------------------------------------------

#define VANTOR_COMMAND_ROUTE(name, runHere)            \
    switch (routeCommand(name)) {                      \
    case CommandRoute::Refused: return;                \
    case CommandRoute::RunHere: runHere; return;       \
    case CommandRoute::Send: break;                    \
    }

void Player::CallCmdsetTrump(std::int32_t suite) {
    VANTOR_COMMAND_ROUTE("CmdsetTrump", CmdsetTrump(suite))
    NetWriter w;
    w.writeInt(suite);
    sendCommand(kCmdCmdsetTrump, w);
}

void Player::CallCmdThrowCard(CardValue cardValue) {
    VANTOR_COMMAND_ROUTE("CmdThrowCard", CmdThrowCard(cardValue))
    NetWriter w;
    w.writeCard(cardValue);
    sendCommand(kCmdCmdThrowCard, w);
}

void Player::CallCmdAnimateMovePlayer(std::int32_t i, std::int32_t pid) {
    VANTOR_COMMAND_ROUTE("CmdAnimateMovePlayer", CmdAnimateMovePlayer(i, pid))
    NetWriter w;
    w.writeInt(i);
    w.writeInt(pid);
    sendCommand(kCmdCmdAnimateMovePlayer, w);
}

void Player::CallCmdViewCard(std::int32_t i) {
    VANTOR_COMMAND_ROUTE("CmdViewCard", CmdViewCard(i))
    NetWriter w;
    w.writeInt(i);
    sendCommand(kCmdCmdViewCard, w);
}

void Player::CallCmdSetTurn(std::int32_t i) {
    VANTOR_COMMAND_ROUTE("CmdSetTurn", CmdSetTurn(i))
    NetWriter w;
    w.writeInt(i);
    sendCommand(kCmdCmdSetTurn, w);
}

void Player::CallCmdSetName(std::int32_t dp, const std::string& playerName, std::int32_t coins,
                            std::int32_t totalMatches, std::int32_t winMatches, std::int32_t winCoins) {
    VANTOR_COMMAND_ROUTE("CmdSetName", CmdSetName(dp, playerName, coins, totalMatches, winMatches, winCoins))
    NetWriter w;
    w.writeInt(dp);
    w.writeText(playerName);
    w.writeInt(coins);
    w.writeInt(totalMatches);
    w.writeInt(winMatches);
    w.writeInt(winCoins);
    sendCommand(kCmdCmdSetName, w);
}

void Player::CallCmdSendVibrate() {
    VANTOR_COMMAND_ROUTE("CmdSendVibrate", CmdSendVibrate())
    sendCommand(kCmdCmdSendVibrate, NetWriter{});
}

#undef VANTOR_COMMAND_ROUTE

void Player::CallRpcThrowCard(CardValue cardValue) {
    if (!rpcSenderAllowed("RpcThrowCard")) return;
    NetWriter w;
    w.writeCard(cardValue);
    sendRpc(kRpcRpcThrowCard, w);
}

void Player::CallRpcViewCard(std::int32_t i) {
    if (!rpcSenderAllowed("RpcViewCard")) return;
    NetWriter w;
    w.writeInt(i);
    sendRpc(kRpcRpcViewCard, w);
}

void Player::CallTargettrumpSelection(const NetConnectionRef& connection) {
    if (!targetSenderAllowed(connection, "TargettrumpSelection")) return;
    sendTargetRpc(connection, kTargetRpcTargettrumpSelection, NetWriter{});
}

void Player::CallTargetSetPosition(const NetConnectionRef& connection) {
    if (!targetSenderAllowed(connection, "TargetSetPosition")) return;
    sendTargetRpc(connection, kTargetRpcTargetSetPosition, NetWriter{});
}

void Player::CallTargetUpdateProfile(const NetConnectionRef& connection, std::int32_t coins, bool win) {
    if (!targetSenderAllowed(connection, "TargetUpdateProfile")) return;
    NetWriter w;
    w.writeInt(coins);
    w.writeBool(win);
    sendTargetRpc(connection, kTargetRpcTargetUpdateProfile, w);
}

void Player::CallTargetSetName(const NetConnectionRef& connection) {
    if (!targetSenderAllowed(connection, "TargetSetName")) return;
    // The device's answer is taken once per question.
    if (connection && !connection->isLocal()) nameAsked_ = true;
    sendTargetRpc(connection, kTargetRpcTargetSetName, NetWriter{});
}

void Player::CallTargetSendVibrate(const NetConnectionRef& connection) {
    if (!targetSenderAllowed(connection, "TargetSendVibrate")) return;
    sendTargetRpc(connection, kTargetRpcTargetSendVibrate, NetWriter{});
}

// ---- receivers -------------------------------------------------------------------

void Player::InvokeCmdCmdsetTrump(NetworkBehaviour& obj, NetReader& r) {
    if (!commandReceiverAllowed(obj, "CmdsetTrump")) return;
    self(obj).CmdsetTrump(r.readInt());
}

void Player::InvokeCmdCmdThrowCard(NetworkBehaviour& obj, NetReader& r) {
    if (!commandReceiverAllowed(obj, "CmdThrowCard")) return;
    self(obj).CmdThrowCard(r.readCard());
}

void Player::InvokeCmdCmdAnimateMovePlayer(NetworkBehaviour& obj, NetReader& r) {
    if (!commandReceiverAllowed(obj, "CmdAnimateMovePlayer")) return;
    const std::int32_t i = r.readInt();
    const std::int32_t pid = r.readInt();
    self(obj).CmdAnimateMovePlayer(i, pid);
}

void Player::InvokeCmdCmdViewCard(NetworkBehaviour& obj, NetReader& r) {
    if (!commandReceiverAllowed(obj, "CmdViewCard")) return;
    self(obj).CmdViewCard(r.readInt());
}

void Player::InvokeCmdCmdSetTurn(NetworkBehaviour& obj, NetReader& r) {
    if (!commandReceiverAllowed(obj, "CmdSetTurn")) return;
    self(obj).CmdSetTurn(r.readInt());
}

void Player::InvokeCmdCmdSetName(NetworkBehaviour& obj, NetReader& r) {
    if (!commandReceiverAllowed(obj, "CmdSetName")) return;
    Player& p = self(obj);
    const std::int32_t dp = r.readInt();
    const std::string name = r.readText();
    const std::int32_t coins = r.readInt();
    const std::int32_t totalMatches = r.readInt();
    const std::int32_t winMatches = r.readInt();
    const std::int32_t winCoins = r.readInt();
    if (!p.nameAsked_) {
        p.report(std::string("the profile was not asked for"), "CmdSetName");
        return;
    }
    p.nameAsked_ = false;
    const std::string clean = cleanName(name);
    if (clean != name) Log::warning("CmdSetName: the name sent by player " + std::to_string(p.ClientId) + " was cut");
    p.CmdSetName(dp, clean, coins, totalMatches, winMatches, winCoins);
}

void Player::InvokeCmdCmdSendVibrate(NetworkBehaviour& obj, NetReader&) {
    if (!commandReceiverAllowed(obj, "CmdSendVibrate")) return;
    self(obj).CmdSendVibrate();
}

void Player::InvokeRpcRpcThrowCard(NetworkBehaviour& obj, NetReader& r) {
    if (!rpcReceiverAllowed(obj, "RpcThrowCard")) return;
    self(obj).RpcThrowCard(r.readCard());
}

void Player::InvokeRpcRpcViewCard(NetworkBehaviour& obj, NetReader& r) {
    if (!rpcReceiverAllowed(obj, "RpcViewCard")) return;
    self(obj).RpcViewCard(r.readInt());
}

void Player::InvokeRpcTargettrumpSelection(NetworkBehaviour& obj, NetReader&) {
    if (!targetReceiverAllowed(obj, "TargettrumpSelection")) return;
    self(obj).TargettrumpSelection(obj.connectionToServer());
}

void Player::InvokeRpcTargetSetPosition(NetworkBehaviour& obj, NetReader&) {
    if (!targetReceiverAllowed(obj, "TargetSetPosition")) return;
    self(obj).TargetSetPosition(obj.connectionToServer());
}

void Player::InvokeRpcTargetUpdateProfile(NetworkBehaviour& obj, NetReader& r) {
    if (!targetReceiverAllowed(obj, "TargetUpdateProfile")) return;
    const std::int32_t coins = r.readInt();
    const bool win = r.readBool();
    self(obj).TargetUpdateProfile(obj.connectionToServer(), coins, win);
}

void Player::InvokeRpcTargetSetName(NetworkBehaviour& obj, NetReader&) {
    if (!targetReceiverAllowed(obj, "TargetSetName")) return;
    self(obj).TargetSetName(obj.connectionToServer());
}

void Player::InvokeRpcTargetSendVibrate(NetworkBehaviour& obj, NetReader&) {
    if (!targetReceiverAllowed(obj, "TargetSendVibrate")) return;
    self(obj).TargetSendVibrate(obj.connectionToServer());
}

// ---- bodies ----------------------------------------------------------------------

void Player::CmdsetTrump(std::int32_t suite) {
    auto* gc = controller();
    report(gc ? gc->hostCmdsetTrump(*this, suite) : std::optional<std::string>(kNoMatch), "CmdsetTrump");
}

void Player::CmdThrowCard(CardValue cardValue) {
    auto* gc = controller();
    // The referee sends RpcThrowCard itself once the whole move is judged.
    report(gc ? gc->hostCmdThrowCard(*this, cardValue) : std::optional<std::string>(kNoMatch), "CmdThrowCard");
}

void Player::CmdAnimateMovePlayer(std::int32_t i, std::int32_t pid) {
    auto* gc = controller();
    report(gc ? gc->hostCmdAnimateMovePlayer(*this, i, pid) : std::optional<std::string>(kNoMatch),
           "CmdAnimateMovePlayer");
}

void Player::CmdViewCard(std::int32_t i) {
    auto* gc = controller();
    // The referee sends RpcViewCard itself once the whole move is judged.
    report(gc ? gc->hostCmdViewCard(*this, i) : std::optional<std::string>(kNoMatch), "CmdViewCard");
}

void Player::CmdSetTurn(std::int32_t i) {
    auto* gc = controller();
    report(gc ? gc->hostCmdSetTurn(*this, i) : std::optional<std::string>(kNoMatch), "CmdSetTurn");
}

void Player::CmdSetName(std::int32_t dp, const std::string& playerName, std::int32_t coins,
                        std::int32_t totalMatches, std::int32_t winMatches, std::int32_t winCoins) {
    // Counts below zero mean nothing; they are shown as 0.
    NetworkPlayerImage(dp);
    NetworkPlayerName(playerName);
    NetworkCoins(std::max(coins, 0));
    NetworkTotalMatches(std::max(totalMatches, 0));
    NetworkWinMatches(std::max(winMatches, 0));
    NetworkWinCoins(std::max(winCoins, 0));
    profileKnown_ = true;
}

void Player::CmdSendVibrate() {
    if (auto* gc = controller()) {
        const auto verdict = gc->hostCmdSendVibrate(*this);
        if (verdict && *verdict == MatchReferee::kVibrateTooSoon) {
            Log::info("CmdSendVibrate dropped: " + *verdict);
            return;
        }
        report(verdict, "CmdSendVibrate");
        return;
    }
    // The nudge needs no match: it goes to the host's own device.
    Player* one = numbered(1);
    if (!one || !one->NetCon) {
        Log::warning("CmdSendVibrate: no player one to nudge");
        return;
    }
    CallTargetSendVibrate(one->NetCon);
}

void Player::RpcThrowCard(CardValue cardValue) {
    if (ClientId != 1 && ClientId != 2) return;
    playedCard = cardValue;
    if (auto* gc = controller()) gc->onRpcThrowCard(ClientId, cardValue);
}

void Player::RpcViewCard(std::int32_t i) {
    if (i < 0 || i > 4) {
        Log::warning("RpcViewCard with card " + std::to_string(i) + " ignored: not 0 to 4");
        return;
    }
    if (auto* gc = controller()) gc->onRpcViewCard(ClientId, i);
}

void Player::TargettrumpSelection(const NetConnectionRef&) {
    if (auto* gc = controller())
        gc->onTargettrumpSelection();
    else
        Log::warning(std::string("TargettrumpSelection ignored: ") + kNoMatch);
}

void Player::TargetSetPosition(const NetConnectionRef&) {
    if (auto* gc = controller()) gc->onTargetSetPosition(ClientId);
}

void Player::TargetUpdateProfile(const NetConnectionRef&, std::int32_t coins, bool win) {
    if (auto* gc = controller())
        gc->onTargetUpdateProfile(coins, win);
    else
        Log::warning(std::string("TargetUpdateProfile ignored: ") + kNoMatch);
}

void Player::TargetSetName(const NetConnectionRef&) {
    SetProfile();
    if (!isServer() && isLocalPlayer())
        CallCmdSetName(PlayerImage, PlayerName, Coins, TotalMatches, WinMatches, WinCoins);
}

void Player::TargetSendVibrate(const NetConnectionRef&) {
    if (auto* gc = controller())
        gc->onTargetSendVibrate();
    else
        VibrationManager::vibrate(100);
}

void Player::SetProfile() {
    if (!isLocalPlayer()) return;
    SettingsStore& s = Engine::current().settings();
    NetworkPlayerImage(s.getInt("DP"));
    NetworkPlayerName(cleanName(s.getString("UeserName")));
    NetworkCoins(s.getInt("coins"));
    NetworkTotalMatches(s.getInt("match"));
    NetworkWinMatches(s.getInt("win"));
    NetworkWinCoins(s.getInt("winCoin"));
    profileKnown_ = true;
}

}  // namespace vantor
