/*
 * Carries a player's number, profile and remote calls between the two machines. A Call... method
 * sends through one of the aliases below; on the receiving machine the registered Invoke...
 * function reads the arguments and runs the body of the same name. Command bodies hand the move to
 * the match controller, and a refusal it returns goes to report(); the Rpc and Target bodies
 * mostly pass the news on to the controller of their own machine. The number and profile travel
 * separately, as synchronised variables written by OnSerialize and read back by OnDeserialize. A
 * joining device's profile is taken only after CallTargetSetName has asked for it.
 */
#include "multiplayer/Player.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "multiplayer/MatchReferee.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetMethod.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/Session.h"
#include "profile/PlayerName.h"
#include "profile/UserProfileManager.h"
#include "services/VibrationManager.h"

#include <algorithm>

namespace vantor {

namespace {

// The same text as netClassName() returns; the calls and variables below are registered under it,
// so the two must change together.
constexpr const char* kClass = "Player";

// Null while no match controller exists, which happens in normal play too, so each body tests the
// result before using it.
MultiPlayerGameController* controller() { return MultiPlayerGameController::instance.get(); }

const char* const kNoMatch = "no match is being played on this table";

using SetTrump = NetCommand<&Player::CmdsetTrump, Player::kCmdCmdsetTrump, "CmdsetTrump", "suite">;
using ThrowCard = NetCommand<&Player::CmdThrowCard, Player::kCmdCmdThrowCard, "CmdThrowCard", "cardValue">;
using AnimateMove = NetCommand<&Player::CmdAnimateMovePlayer, Player::kCmdCmdAnimateMovePlayer,
                               "CmdAnimateMovePlayer", "i", "pid">;
using ViewCard = NetCommand<&Player::CmdViewCard, Player::kCmdCmdViewCard, "CmdViewCard", "i">;
using SetTurn = NetCommand<&Player::CmdSetTurn, Player::kCmdCmdSetTurn, "CmdSetTurn", "i">;
using SetName = NetCommand<&Player::CmdSetName, Player::kCmdCmdSetName, "CmdSetName", "dp", "playerName", "coins",
                           "totalMatches", "winMatches", "winCoins">;
using SendVibrate = NetCommand<&Player::CmdSendVibrate, Player::kCmdCmdSendVibrate, "CmdSendVibrate">;
using Leave = NetCommand<&Player::CmdLeave, Player::kCmdCmdLeave, "CmdLeave">;
using ThrowCardEverywhere =
    NetClientRpc<&Player::RpcThrowCard, Player::kRpcRpcThrowCard, "RpcThrowCard", "cardValue">;
using ViewCardEverywhere = NetClientRpc<&Player::RpcViewCard, Player::kRpcRpcViewCard, "RpcViewCard", "i">;
using TrumpSelection = NetTargetRpc<&Player::TargettrumpSelection, Player::kTargetRpcTargettrumpSelection,
                                    "TargettrumpSelection">;
using SetPosition =
    NetTargetRpc<&Player::TargetSetPosition, Player::kTargetRpcTargetSetPosition, "TargetSetPosition">;
using UpdateProfile = NetTargetRpc<&Player::TargetUpdateProfile, Player::kTargetRpcTargetUpdateProfile,
                                   "TargetUpdateProfile", "coins", "win">;
using AskName = NetTargetRpc<&Player::TargetSetName, Player::kTargetRpcTargetSetName, "TargetSetName">;
using Vibrate =
    NetTargetRpc<&Player::TargetSendVibrate, Player::kTargetRpcTargetSendVibrate, "TargetSendVibrate">;

}  // namespace

// Ties each alias, which holds a body, its id and its argument names, to the static receiver that
// unpacks the call. A new remote call needs an id, an alias, a sender, a receiver, a body and a
// line here.
void Player::registerNetworkClass() {
    SetTrump::registerIn(kClass, &InvokeCmdCmdsetTrump);
    ThrowCard::registerIn(kClass, &InvokeCmdCmdThrowCard);
    AnimateMove::registerIn(kClass, &InvokeCmdCmdAnimateMovePlayer);
    ViewCard::registerIn(kClass, &InvokeCmdCmdViewCard);
    SetTurn::registerIn(kClass, &InvokeCmdCmdSetTurn);
    SetName::registerIn(kClass, &InvokeCmdCmdSetName);
    SendVibrate::registerIn(kClass, &InvokeCmdCmdSendVibrate);
    Leave::registerIn(kClass, &InvokeCmdCmdLeave);
    ThrowCardEverywhere::registerIn(kClass, &InvokeRpcRpcThrowCard);
    ViewCardEverywhere::registerIn(kClass, &InvokeRpcRpcViewCard);
    TrumpSelection::registerIn(kClass, &InvokeRpcTargettrumpSelection);
    SetPosition::registerIn(kClass, &InvokeRpcTargetSetPosition);
    UpdateProfile::registerIn(kClass, &InvokeRpcTargetUpdateProfile);
    AskName::registerIn(kClass, &InvokeRpcTargetSetName);
    Vibrate::registerIn(kClass, &InvokeRpcTargetSendVibrate);
    using A = NetArgType;
    // The types stand in the order of the sync bits, 1 for ClientId up to 64 for WinCoins, which
    // is also the order OnSerialize writes. The third is the text because bit 4 is PlayerName.
    NetRegistry::registerSyncVars(kClass, {A::Int, A::Int, A::Text, A::Int, A::Int, A::Int, A::Int});
    NetRegistry::registerClass(kClass, 0);
}

// Returns the first match, which is enough as long as numbers are unique; takePlayerNumber keeps
// them so for numbers arriving from the host. Null when nobody holds n yet.
Player* Player::numbered(std::int32_t n) {
    for (GameObject* o : Engine::current().findGameObjectsWithTag(kTag))
        if (auto* p = o->getComponent<Player>(); p && p->ClientId == n) return p;
    return nullptr;
}

void Player::start() { Log::info("Player Has Joined ID " + std::to_string(ClientId)); }

// ---- synchronised variables ----------------------------------------------------

bool Player::OnSerialize(NetWriter& w, bool initialState) const {
    // The full copy has no mask: all seven values go out in a fixed order, and OnDeserialize must
    // read them in exactly that order or every later value is misread.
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
    // An update starts with the mask of changed variables, then carries only those. If the name
    // and the coins changed, the mask is 4 + 8 = 12, followed by one text and one integer. The
    // mask is written even when it is 0, and the result then tells the caller that nothing
    // changed.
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
        // The integer is read before takePlayerNumber judges it, so a refused number still leaves
        // the reader at the picture that follows.
        takePlayerNumber(r.readInt());
        PlayerImage = r.readInt();
        PlayerName = cleanName(r.readText());
        Coins = r.readInt();
        TotalMatches = r.readInt();
        WinMatches = r.readInt();
        WinCoins = r.readInt();
        return;
    }
    const std::uint32_t bits = r.readUInt();
    if (bits & 1u) takePlayerNumber(r.readInt());
    if (bits & 2u) PlayerImage = r.readInt();
    if (bits & 4u) PlayerName = cleanName(r.readText());
    if (bits & 8u) Coins = r.readInt();
    if (bits & 16u) TotalMatches = r.readInt();
    if (bits & 32u) WinMatches = r.readInt();
    if (bits & 64u) WinCoins = r.readInt();
    // Any bit other than the number's means profile values came. Mask 1 alone leaves both flags as
    // they were, while mask 3 (number and picture) sets them. The full copy returns earlier
    // without touching them, so coins() can still answer -1 after it.
    if (bits & ~1u) profileKnown_ = profileFromHost_ = true;
}

// Writes ClientId directly instead of through NetworkClientId, so taking the host's number does
// not mark it as a change made here. Receiving the number already held is accepted quietly; a
// player numbered 1 that is sent 2 stays 1 and a warning is logged. A 0, from a player the host
// has not numbered yet, is ignored the same way.
void Player::takePlayerNumber(std::int32_t n) {
    // Player one is the host's, two the joining machine's: a number is one
    // of those, belongs to one player object, and does not change.
    std::string why;
    if (n != 1 && n != 2)
        why = "not 1 or 2";
    else if (ClientId != 0 && ClientId != n)
        why = "this player is already number " + std::to_string(ClientId);
    else if (Player* other = numbered(n); other && other != this)
        why = "another player already has it";
    if (why.empty()) {
        ClientId = n;
        return;
    }
    Log::warning("Player: player number " + std::to_string(n) + " from the host ignored: " + why);
}

// PlayerName is also a field of this class, but a name before :: is looked up only among types and
// namespaces, so this reaches the class PlayerName.
std::string Player::cleanName(const std::string& name) { return PlayerName::bounded(name); }

// ---- host-side refusals ----------------------------------------------------------

void Player::report(const std::optional<std::string>& refusal, const char* call) {
    // An empty refusal means the call was accepted. Otherwise a remote sender is reported to the
    // session, with text such as "CmdSetTurn: " and the reason; for the host's own player, or
    // without a session or connection, it is only logged.
    if (!refusal) return;
    const NetConnectionRef& from = connectionToClient();
    if (Session* s = session(); s && from && !from->isLocal())
        s->reportRefusal(from, std::string(call) + ": " + *refusal);
    else
        Log::warning(std::string(call) + " refused: " + *refusal);
}

// ---- senders ---------------------------------------------------------------------

void Player::CallCmdsetTrump(std::int32_t suite) { SetTrump::call(*this, suite); }
void Player::CallCmdThrowCard(CardValue cardValue) { ThrowCard::call(*this, cardValue); }
void Player::CallCmdAnimateMovePlayer(std::int32_t i, std::int32_t pid) { AnimateMove::call(*this, i, pid); }
void Player::CallCmdViewCard(std::int32_t i) { ViewCard::call(*this, i); }
void Player::CallCmdSetTurn(std::int32_t i) { SetTurn::call(*this, i); }
void Player::CallCmdSetName(std::int32_t dp, const std::string& playerName, std::int32_t coins,
                            std::int32_t totalMatches, std::int32_t winMatches, std::int32_t winCoins) {
    SetName::call(*this, dp, playerName, coins, totalMatches, winMatches, winCoins);
}
void Player::CallCmdSendVibrate() { SendVibrate::call(*this); }
void Player::CallCmdLeave() { Leave::call(*this); }
void Player::CallRpcThrowCard(CardValue cardValue) { ThrowCardEverywhere::call(*this, cardValue); }
void Player::CallRpcViewCard(std::int32_t i) { ViewCardEverywhere::call(*this, i); }
void Player::CallTargettrumpSelection(const NetConnectionRef& connection) { TrumpSelection::call(*this, connection); }
void Player::CallTargetSetPosition(const NetConnectionRef& connection) { SetPosition::call(*this, connection); }
void Player::CallTargetUpdateProfile(const NetConnectionRef& connection, std::int32_t coins, bool win) {
    UpdateProfile::call(*this, connection, coins, win);
}

// Opens the door for one CmdSetName, and only if the question was really sent to a remote device.
// The host's own player publishes through SetProfile without sending a command, so a flag set for
// it would never be cleared by an answer.
void Player::CallTargetSetName(const NetConnectionRef& connection) {
    // The device's answer is taken once per question. Its answer cannot
    // arrive before this returns: a remote device's reply needs a frame.
    if (AskName::call(*this, connection) && connection && !connection->isLocal()) nameAsked_ = true;
}

void Player::CallTargetSendVibrate(const NetConnectionRef& connection) { Vibrate::call(*this, connection); }

// ---- receivers -------------------------------------------------------------------

void Player::InvokeCmdCmdsetTrump(NetworkBehaviour& obj, NetReader& r) { SetTrump::invoke(obj, r); }
void Player::InvokeCmdCmdThrowCard(NetworkBehaviour& obj, NetReader& r) { ThrowCard::invoke(obj, r); }
void Player::InvokeCmdCmdAnimateMovePlayer(NetworkBehaviour& obj, NetReader& r) { AnimateMove::invoke(obj, r); }
void Player::InvokeCmdCmdViewCard(NetworkBehaviour& obj, NetReader& r) { ViewCard::invoke(obj, r); }
void Player::InvokeCmdCmdSetTurn(NetworkBehaviour& obj, NetReader& r) { SetTurn::invoke(obj, r); }
// The one command that does not run its body directly: acceptName checks the arguments first and
// then calls CmdSetName itself.
void Player::InvokeCmdCmdSetName(NetworkBehaviour& obj, NetReader& r) {
    SetName::invokeThrough<&Player::acceptName>(obj, r);
}
void Player::InvokeCmdCmdSendVibrate(NetworkBehaviour& obj, NetReader& r) { SendVibrate::invoke(obj, r); }
void Player::InvokeCmdCmdLeave(NetworkBehaviour& obj, NetReader& r) { Leave::invoke(obj, r); }
void Player::InvokeRpcRpcThrowCard(NetworkBehaviour& obj, NetReader& r) { ThrowCardEverywhere::invoke(obj, r); }
void Player::InvokeRpcRpcViewCard(NetworkBehaviour& obj, NetReader& r) { ViewCardEverywhere::invoke(obj, r); }
void Player::InvokeRpcTargettrumpSelection(NetworkBehaviour& obj, NetReader& r) { TrumpSelection::invoke(obj, r); }
void Player::InvokeRpcTargetSetPosition(NetworkBehaviour& obj, NetReader& r) { SetPosition::invoke(obj, r); }
void Player::InvokeRpcTargetUpdateProfile(NetworkBehaviour& obj, NetReader& r) { UpdateProfile::invoke(obj, r); }
void Player::InvokeRpcTargetSetName(NetworkBehaviour& obj, NetReader& r) { AskName::invoke(obj, r); }
void Player::InvokeRpcTargetSendVibrate(NetworkBehaviour& obj, NetReader& r) { Vibrate::invoke(obj, r); }

void Player::acceptName(std::int32_t dp, const std::string& playerName, std::int32_t coins,
                        std::int32_t totalMatches, std::int32_t winMatches, std::int32_t winCoins) {
    if (!nameAsked_) {
        report(std::string("the profile was not asked for"), "CmdSetName");
        return;
    }
    // Cleared before the values are used, so a second CmdSetName is refused until the host asks
    // again.
    nameAsked_ = false;
    const std::string clean = cleanName(playerName);
    // An overlong name is no refusal: it is logged, and the rest of the profile is still taken
    // with the shortened name.
    if (clean != playerName)
        Log::warning("CmdSetName: the name sent by player " + std::to_string(ClientId) + " was cut");
    CmdSetName(dp, clean, coins, totalMatches, winMatches, winCoins);
}

// ---- bodies ----------------------------------------------------------------------

void Player::CmdsetTrump(std::int32_t suite) {
    // Without a controller kNoMatch itself becomes the refusal, so a move sent outside a match is
    // reported like one the controller turns down. The other move commands below work the same
    // way.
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
    // The Network... setters mark their sync bits, which is how the profile reaches the other
    // machine; plain assignments would change it on the host alone. The picture number is passed
    // on as it came, so code that shows it has to cope with a negative one.
    NetworkPlayerName(playerName);
    NetworkCoins(std::max(coins, 0));
    NetworkTotalMatches(std::max(totalMatches, 0));
    NetworkWinMatches(std::max(winMatches, 0));
    NetworkWinCoins(std::max(winCoins, 0));
    profileKnown_ = true;
}

void Player::CmdSendVibrate() {
    if (auto* gc = controller()) {
        // A nudge is never held against the peer: the button is pressed by
        // a person, at whatever moment he likes.
        if (const auto verdict = gc->hostCmdSendVibrate(*this)) Log::info("CmdSendVibrate dropped: " + *verdict);
        // Returns even when the nudge was dropped: once a controller exists its verdict stands,
        // and the path below must not send the nudge after all.
        return;
    }
    // The nudge needs no match: it goes to the host's own device.
    Player* one = numbered(1);
    if (!one || !one->NetCon) {
        Log::warning("CmdSendVibrate: no player one to nudge");
        return;
    }
    // On arrival TargetSendVibrate finds no controller either and makes the device vibrate
    // directly.
    CallTargetSendVibrate(one->NetCon);
}

// Unlike the move commands, this one only logs a drop and never goes through report().
void Player::CmdLeave() {
    MultiPlayerGameController* gc = controller();
    if (!gc) {
        Log::info("CmdLeave dropped: " + std::string(kNoMatch));
        return;
    }
    // Leaving is the player's right at any moment; a leave with no game
    // running costs nothing and is not held against him.
    if (const auto verdict = gc->hostJoinerLeaves(*this)) Log::info("CmdLeave dropped: " + *verdict);
}

void Player::RpcThrowCard(CardValue cardValue) {
    // A player without a valid number has no seat to play from, so the card is dropped before
    // playedCard changes. The card is stored ahead of the controller's call, which may therefore
    // read it from the seat.
    if (ClientId != 1 && ClientId != 2) return;
    playedCard = cardValue;
    if (auto* gc = controller()) gc->onRpcThrowCard(ClientId, cardValue);
}

void Player::RpcViewCard(std::int32_t i) {
    // Five positions exist, so 4 passes while -1 and 5 stop here, before the controller can use
    // them as a card position.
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
    // Hands over the number this machine holds for the player, so the number has to arrive before
    // this call to be of use.
    if (auto* gc = controller()) gc->onTargetSetPosition(ClientId);
}

void Player::TargetUpdateProfile(const NetConnectionRef&, std::int32_t coins, bool win) {
    if (auto* gc = controller())
        gc->onTargetUpdateProfile(coins, win);
    else
        Log::warning(std::string("TargetUpdateProfile ignored: ") + kNoMatch);
}

void Player::TargetSetName(const NetConnectionRef&) {
    // Has to come first: it loads the stored profile into the fields that are sent next, which
    // otherwise still hold their defaults. On the host it already publishes the values, so only a
    // joining device goes on to send the command.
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
    // The settings describe the person at this device, so loading them into the other player's
    // object would show him with the wrong profile.
    if (!isLocalPlayer()) return;
    SettingsStore& s = Engine::current().settings();
    NetworkPlayerImage(s.getInt("DP"));
    // The keys must stay spelled as the values were stored, "UeserName" included, or the saved
    // profile is not found. The name is bounded here by the same rule the host applies in
    // acceptName.
    NetworkPlayerName(cleanName(s.getString("UeserName")));
    NetworkCoins(s.getInt("coins"));
    NetworkTotalMatches(s.getInt("match"));
    NetworkWinMatches(s.getInt("win"));
    NetworkWinCoins(s.getInt("winCoin"));
    // From here coins() gives the real amount instead of -1. profileFromHost_ stays untouched,
    // since these values come from this device and not from the host.
    profileKnown_ = true;
}

}  // namespace vantor
