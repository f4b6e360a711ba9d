#include "multiplayer/MatchCalls.h"

#include "net/NetRegistry.h"

namespace vantor {

void MatchCalls::registerAll() {
    constexpr const char* kClass = "MultiPlayerGameController";
    SetBet::registerIn(kClass);
    ReSetGame::registerIn(kClass);
    SetTrumpCaller::registerIn(kClass);
    StartTheGame::registerIn(kClass);
    AssignCard::registerIn(kClass);
    AssignHandOpenCard::registerIn(kClass);
    ShowOpenCards::registerIn(kClass);
    ShowCardForTrumSelection::registerIn(kClass);
    AnimateMovePlayer::registerIn(kClass);
    SetTurn::registerIn(kClass);
    HideTableCard::registerIn(kClass);
    UpdateScore::registerIn(kClass);
    ShowScore::registerIn(kClass);
    GameOver::registerIn(kClass);
    ShortOfCoins::registerIn(kClass);
    NetRegistry::registerSyncVars(kClass, {NetArgType::Int, NetArgType::Bool, NetArgType::Bool, NetArgType::Bool});
    // whoseTurn, playerOnePlayed, playerTwoPlayed, isFirstPlayer.
    NetRegistry::registerSyncVars(kClass, {NetArgType::Int, NetArgType::Bool, NetArgType::Bool, NetArgType::Bool});
    NetRegistry::registerClass(kClass, 0);
}

}  // namespace vantor
