/*
 * Starts a match on both machines from one call. CallRpcSetup sends it and RpcSetup is the body it
 * runs; the panel and the players are set up on each side, while the bet and the trump caller's
 * call go out from the server alone. registerNetworkClass registers this class and the match's
 * other networked classes.
 */
#include "multiplayer/SetupScene.h"

#include "engine/Log.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPSelectTrumpCaller.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetMethod.h"
#include "net/NetRegistry.h"

namespace vantor {

namespace {
using Setup = NetClientRpc<&SetupScene::RpcSetup, SetupScene::kRpcRpcSetup, "RpcSetup">;
}  // namespace

void SetupScene::registerNetworkClass() {
    Setup::registerIn("SetupScene");
    NetRegistry::registerSyncVars("SetupScene", {});
    NetRegistry::registerClass("SetupScene", 0);
    // The match's other networked classes of this scene.
    MultiPlayerGameController::registerNetworkClass();
    MPTrumpSelectionManager::registerNetworkClass();
    MPSelectTrumpCaller::registerNetworkClass();
    MPScoreCardManager::registerNetworkClass();
}

void SetupScene::CallRpcSetup() { Setup::call(*this); }

void SetupScene::RpcSetup() {
    Log::info("Setting Up Game");
    auto* gc = GameController ? GameController->getComponent<MultiPlayerGameController>() : nullptr;
    if (!gc) {
        Log::error("SetupScene: no match controller");
        return;
    }
    // The bet goes out before the players are fetched, and the trump caller's call comes last,
    // when both are in hand.
    if (isServer()) gc->CallRpcSetBet(MultiPlayerGameController::BetCoins());
    if (onLobbyStarting) onLobbyStarting();
    if (gc->HUD) gc->HUD->setActive(true);
    gc->GetPlayers();
    if (isServer())
        if (auto* caller = TrumpCaller ? TrumpCaller->getComponent<MPSelectTrumpCaller>() : nullptr)
            caller->CallRpcSelectTrump();
}

}  // namespace vantor
