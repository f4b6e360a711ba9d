#pragma once

#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetMethod.h"

namespace vantor {

// The two-device match's remote calls on its controller, each described once
// by its body: the registered argument list, the receiver and the sender
// (MultiPlayerGameController's CallRpc... methods) all follow from it.
struct MatchCalls {
    using Self = MultiPlayerGameController;
    using SetBet = NetClientRpc<&Self::RpcSetBet, Self::kRpcRpcSetBet, "RpcSetBet", "bet">;
    using ReSetGame = NetClientRpc<&Self::RpcReSetGame, Self::kRpcRpcReSetGame, "RpcReSetGame">;
    using SetTrumpCaller = NetClientRpc<&Self::RpcSetTrumpCaller, Self::kRpcRpcSetTrumpCaller, "RpcSetTrumpCaller", "i">;
    using StartTheGame = NetClientRpc<&Self::RpcStartTheGame, Self::kRpcRpcStartTheGame, "RpcStartTheGame">;
    using AssignCard =
        NetClientRpc<&Self::RpcAssignCard, Self::kRpcRpcAssignCard, "RpcAssignCard", "cardValue", "pid", "i", "hand">;
    using AssignHandOpenCard = NetClientRpc<&Self::RpcAssignHandOpenCard, Self::kRpcRpcAssignHandOpenCard,
                                            "RpcAssignHandOpenCard", "cardValue", "pid", "i">;
    using ShowOpenCards = NetClientRpc<&Self::RpcshowOpenCards, Self::kRpcRpcshowOpenCards, "RpcshowOpenCards", "wait">;
    using ShowCardForTrumSelection = NetClientRpc<&Self::RpcShowCardForTrumSelection, Self::kRpcRpcShowCardForTrumSelection,
                                                  "RpcShowCardForTrumSelection", "i", "faceUp">;
    using AnimateMovePlayer =
        NetClientRpc<&Self::RpcAnimateMovePlayer, Self::kRpcRpcAnimateMovePlayer, "RpcAnimateMovePlayer", "i", "pid">;
    using SetTurn = NetClientRpc<&Self::RpcsetTurn, Self::kRpcRpcsetTurn, "RpcsetTurn", "t">;
    using HideTableCard = NetClientRpc<&Self::RpchideTableCard, Self::kRpcRpchideTableCard, "RpchideTableCard">;
    using UpdateScore = NetClientRpc<&Self::RpcUpdateScore, Self::kRpcRpcUpdateScore, "RpcUpdateScore", "winner">;
    using ShowScore = NetClientRpc<&Self::RpcShowScore, Self::kRpcRpcShowScore, "RpcShowScore">;
    using GameOver = NetClientRpc<&Self::RpcGameOver, Self::kRpcRpcGameOver, "RpcGameOver", "i">;
    using ShortOfCoins = NetClientRpc<&Self::RpcShortOfCoins, Self::kRpcRpcShortOfCoins, "RpcShortOfCoins", "pid">;
    using Forfeit = NetClientRpc<&Self::RpcForfeit, Self::kRpcRpcForfeit, "RpcForfeit", "pid">;
    using ResumeState = NetClientRpc<&Self::RpcResumeState, Self::kRpcRpcResumeState, "RpcResumeState", "state">;

    // The controller's calls and synchronised variables, once per process.
    static void registerAll();

    // The synchronised variables (whoseTurn, playerOnePlayed,
    // playerTwoPlayed, isFirstPlayer): all of them in the initial state,
    // else the dirty mask and the ones it names.
    static bool writeVariables(const Self& gc, NetWriter& w, std::uint32_t mask, bool initialState);
    static void readVariables(Self& gc, NetReader& r, bool initialState);
};

}  // namespace vantor
