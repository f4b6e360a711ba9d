#include "multiplayer/MatchCalls.h"

#include "multiplayer/HostMessageChecks.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/NetWriter.h"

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
    Forfeit::registerIn(kClass);
    ResumeState::registerIn(kClass);
    NetRegistry::registerSyncVars(kClass, {NetArgType::Int, NetArgType::Bool, NetArgType::Bool, NetArgType::Bool});
    // whoseTurn, playerOnePlayed, playerTwoPlayed, isFirstPlayer.
    NetRegistry::registerSyncVars(kClass, {NetArgType::Int, NetArgType::Bool, NetArgType::Bool, NetArgType::Bool});
    NetRegistry::registerClass(kClass, 0);
}

bool MatchCalls::writeVariables(const Self& gc, NetWriter& w, std::uint32_t mask, bool initialState) {
    if (!initialState) w.writeUInt(mask);
    if (mask & 1u) w.writeInt(gc.whoseTurn);
    if (mask & 2u) w.writeBool(gc.playerOnePlayed);
    if (mask & 4u) w.writeBool(gc.playerTwoPlayed);
    if (mask & 8u) w.writeBool(gc.isFirstPlayer);
    return initialState || mask != 0;
}

void MatchCalls::readVariables(Self& gc, NetReader& r, bool initialState) {
    const std::uint32_t mask = initialState ? 0xFu : r.readUInt();
    if (mask & 1u) {
        const std::int32_t t = r.readInt();
        // A turn outside 1, 2 and -1 is not one this table knows. Otherwise
        // the joining machine takes its turn from its own copy of the table
        // and the host's remote calls, never from this variable, which may
        // arrive before or after them.
        gc.refusedFromHost(HostMessageChecks::turn(t), "whoseTurn");
    }
    if (mask & 2u) gc.playerOnePlayed = r.readBool();
    if (mask & 4u) gc.playerTwoPlayed = r.readBool();
    if (mask & 8u) gc.isFirstPlayer = r.readBool();
}

}  // namespace vantor
