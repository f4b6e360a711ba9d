/*
 * Runs the sequence between two games as remote calls that both machines carry out. RpcSelectTrump
 * swaps the score board and HUD for the selection panel, and on the host alone starts TrumpCaller.
 * That routine picks the caller, then sends RpcShowChosen and RpcStartGame a second apart.
 * RpcStartGame swaps the panels back, and the host passes the caller to the match controller
 * before it asks for the game.
 */
#include "multiplayer/MPSelectTrumpCaller.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "multiplayer/HostMessageChecks.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetRegistry.h"

namespace vantor {

namespace {
using Self = MPSelectTrumpCaller;
constexpr const char* kClass = "MPSelectTrumpCaller";
}  // namespace

void Self::registerNetworkClass() {
    // The receiver check comes before the cast and the read, so a refused call touches neither the
    // object nor its argument.
    NetRegistry::registerRpc(kClass, kRpcRpcShowChosen, "RpcShowChosen", NetCallKind::ClientRpc,
                             {{NetArgType::Int, "i"}}, [](NetworkBehaviour& o, NetReader& r) {
                                 if (rpcReceiverAllowed(o, "RpcShowChosen")) static_cast<Self&>(o).RpcShowChosen(r.readInt());
                             });
    NetRegistry::registerRpc(kClass, kRpcRpcStartGame, "RpcStartGame", NetCallKind::ClientRpc, {},
                             [](NetworkBehaviour& o, NetReader&) {
                                 if (rpcReceiverAllowed(o, "RpcStartGame")) static_cast<Self&>(o).RpcStartGame();
                             });
    NetRegistry::registerRpc(kClass, kRpcRpcSelectTrump, "RpcSelectTrump", NetCallKind::ClientRpc, {},
                             [](NetworkBehaviour& o, NetReader&) {
                                 if (rpcReceiverAllowed(o, "RpcSelectTrump")) static_cast<Self&>(o).RpcSelectTrump();
                             });
    NetRegistry::registerSyncVars(kClass, {});
    NetRegistry::registerClass(kClass, 0);
}

void Self::CallRpcSelectTrump() {
    if (rpcSenderAllowed("RpcSelectTrump")) sendRpc(kRpcRpcSelectTrump, NetWriter{});
}

void Self::CallRpcShowChosen(std::int32_t i) {
    if (!rpcSenderAllowed("RpcShowChosen")) return;
    NetWriter w;
    w.writeInt(i);
    sendRpc(kRpcRpcShowChosen, w);
}

void Self::CallRpcStartGame() {
    if (rpcSenderAllowed("RpcStartGame")) sendRpc(kRpcRpcStartGame, NetWriter{});
}

void Self::RpcSelectTrump() {
    Log::info("RpcSelectTrump");
    if (auto* gc = MultiPlayerGameController::instance.get(); gc && gc->scoreBoard) gc->scoreBoard->setActive(false);
    if (HUD) HUD->setActive(false);
    if (Trump_Selection) Trump_Selection->setActive(true);
    if (isServer()) startRoutine(TrumpCaller());
}

Routine Self::Wait() { co_await vantor::Wait(1.0f); }

Routine Self::TrumpCaller() {
    // A reference, so the choice outlasts this routine and the next game can alternate from it: -1
    // gives 1, then 2, then 1 again. The match controller keeps its own TrumpCaller, which changes
    // only when RpcStartGame passes this one on.
    int& caller = GameController::TrumpCaller;
    if (caller == -1 || caller == 2)
        caller = 1;
    else if (caller == 1)
        caller = 2;
    co_await Wait();
    CallRpcShowChosen(caller);
    co_await Wait();
    CallRpcStartGame();
}

void Self::RpcShowChosen(std::int32_t i) {
    auto* gc = MultiPlayerGameController::instance.get();
    if (!gc || !display) return;
    if (MatchSeat* s = gc->seat(i)) display->text = s->shownName();
}

void Self::RpcStartGame() {
    if (Trump_Selection) Trump_Selection->setActive(false);
    if (HUD) HUD->setActive(true);
    if (!isServer()) return;
    auto* gc = MultiPlayerGameController::instance.get();
    if (!gc) {
        Log::error("MPSelectTrumpCaller: no match controller to start the game");
        return;
    }
    // Sent ahead of the calls below because they read the controller's TrumpCaller: the selector
    // name looks up that seat, and the start of the game uses it for the deal and the payout.
    gc->CallRpcSetTrumpCaller(GameController::TrumpCaller);
    if (GameControllerObj)
        if (auto* tsm = GameControllerObj->getComponent<MPTrumpSelectionManager>()) tsm->CallRpcshowTrumpSelectorName();
    // The first game has no cards or scores to clear. Later ones go through RpcReSetGame, which
    // clears the table and then sends RpcStartTheGame itself.
    if (isFirstGame) {
        isFirstGame = false;
        gc->CallRpcStartTheGame();
    } else {
        gc->CallRpcReSetGame();
    }
}

}  // namespace vantor
