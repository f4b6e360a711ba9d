/*
 * Runs the opening of a game as a chain of messages. RpcSelectTrump shows the panel and, on the
 * host, starts TrumpCaller, which picks the caller and sends RpcShowChosen and then RpcStartGame,
 * with a pause before each. RpcStartGame closes the panel, and the host then sends out the caller
 * and starts or resets the game. The choice lives in GameController::TrumpCaller, so the next
 * game's turn follows from it.
 */
#include "multiplayer/MPSelectTrumpCaller.h"

#include "profile/CoinAmount.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "multiplayer/HostMessageChecks.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetMethod.h"
#include "net/NetRegistry.h"

namespace vantor {

namespace {
using Self = MPSelectTrumpCaller;
constexpr const char* kClass = "MPSelectTrumpCaller";
using ShowChosen = NetClientRpc<&Self::RpcShowChosen, Self::kRpcRpcShowChosen, "RpcShowChosen", "i">;
using StartGame = NetClientRpc<&Self::RpcStartGame, Self::kRpcRpcStartGame, "RpcStartGame">;
using SelectTrump = NetClientRpc<&Self::RpcSelectTrump, Self::kRpcRpcSelectTrump, "RpcSelectTrump">;
}  // namespace

void Self::registerNetworkClass() {
    ShowChosen::registerIn(kClass);
    StartGame::registerIn(kClass);
    SelectTrump::registerIn(kClass);
    NetRegistry::registerSyncVars(kClass, {});
    NetRegistry::registerClass(kClass, 0);
}

void Self::CallRpcSelectTrump() { SelectTrump::call(*this); }
void Self::CallRpcShowChosen(std::int32_t i) { ShowChosen::call(*this, i); }
void Self::CallRpcStartGame() { StartGame::call(*this); }

void Self::RpcSelectTrump() {
    Log::info("RpcSelectTrump");
    if (auto* gc = MultiPlayerGameController::instance.get(); gc && gc->scoreBoard) gc->scoreBoard->setActive(false);
    if (HUD) HUD->setActive(false);
    if (betText)
        betText->text = "Bet: " + CoinAmount::withUnit(MultiPlayerGameController::BetCoins()) + " each";
    if (Trump_Selection) Trump_Selection->setActive(true);
    // Only the host runs the routine; on both machines the turn would be changed twice and each
    // message sent from two places.
    if (isServer()) startRoutine(TrumpCaller());
}

// The vantor:: is needed: inside the class, plain Wait means this method, not the engine's wait.
Routine Self::Wait() { co_await vantor::Wait(1.0f); }

Routine Self::TrumpCaller() {
    // A reference, so the change is kept for the next game: -1 becomes 1, then 2, then 1 again.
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
    // An unknown seat leaves the text as it was.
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
    // Goes out before the name message, whose handler finds the seat through the match
    // controller's TrumpCaller.
    gc->CallRpcSetTrumpCaller(GameController::TrumpCaller);
    if (GameControllerObj)
        if (auto* tsm = GameControllerObj->getComponent<MPTrumpSelectionManager>()) tsm->CallRpcshowTrumpSelectorName();
    // Cleared on the host alone, as the joining machine has returned above. Later games take the
    // reset path.
    if (isFirstGame) {
        isFirstGame = false;
        gc->CallRpcStartTheGame();
    } else {
        gc->CallRpcReSetGame();
    }
}

}  // namespace vantor
