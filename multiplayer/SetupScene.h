#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/NetworkBehaviour.h"

#include <cstdint>
#include <functional>

namespace vantor {

// Starts a two-device match once both players are there: the host's bet,
// the players and their profiles on both machines, then the trump caller.
class SetupScene : public NetworkBehaviour {
public:
    static constexpr std::uint32_t kRpcRpcSetup = 0x1F121B38;
    static void registerNetworkClass();
    std::string_view netClassName() const override { return "SetupScene"; }

    Ptr<GameObject> TrumpCaller;     // carries MPSelectTrumpCaller
    Ptr<GameObject> GameController;  // carries MultiPlayerGameController
    // The lobby's part: hide its buttons and say the game is starting.
    std::function<void()> onLobbyStarting;

    void CallRpcSetup();
    void RpcSetup();
};

}  // namespace vantor
