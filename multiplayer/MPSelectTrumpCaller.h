#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "net/NetworkBehaviour.h"

#include <cstdint>

namespace vantor {

class Text;

// Before every game of a two-device match: the host picks the trump caller
// (the host's player first, then by turns), both machines show the name and
// the bet, and the game starts.
class MPSelectTrumpCaller : public NetworkBehaviour {
public:
    static constexpr std::uint32_t kRpcRpcShowChosen = 0x7D4650CB;
    static constexpr std::uint32_t kRpcRpcStartGame = 0x8CC19BF8;
    static constexpr std::uint32_t kRpcRpcSelectTrump = 0xF3C9DD82;
    static void registerNetworkClass();
    std::string_view netClassName() const override { return "MPSelectTrumpCaller"; }

    Ptr<Text> display;
    Ptr<Text> betText;  // "Bet: 500 coins each"
    bool isFirstGame = true;
    Ptr<GameObject> GameControllerObj;
    Ptr<GameObject> Trump_Selection;
    Ptr<GameObject> HUD;

    void CallRpcSelectTrump();
    void CallRpcShowChosen(std::int32_t i);
    void CallRpcStartGame();
    void RpcSelectTrump();
    void RpcShowChosen(std::int32_t i);
    void RpcStartGame();
    Routine TrumpCaller();
    Routine Wait();
};

}  // namespace vantor
