#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/NetworkBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vantor {

// The score card of a two-device match, on the object "ScorecardManager":
// the host sends each game's two results; the end-of-game panel asks for a
// row, which each machine writes with its own player first.
class MPScoreCardManager : public NetworkBehaviour {
public:
    static constexpr std::uint32_t kRpcRpcAddScore = 0xA93F81F5;
    static void registerNetworkClass();
    std::string_view netClassName() const override { return "MPScoreCardManager"; }

    // The number of the last recorded game; only the start of the program
    // sets it back to 0.
    static std::int32_t Round;
    Ptr<GameObject> content;
    // Builds a row: five texts as children, in order number, first name,
    // first result, second name, second result (each a game's own result,
    // written as the computer's score card writes one: "+2", "-2", "0").
    std::function<std::unique_ptr<GameObject>()> rowTemplate;
    // Called after each new row: the scene scrolls it into view.
    std::function<void()> rowAdded;
    std::int32_t playerOneScore = 0;
    std::int32_t playerTwoScore = 0;

    void CallRpcAddScore(std::int32_t playerOne, std::int32_t playerTwo);
    void RpcAddScore(std::int32_t playerOne, std::int32_t playerTwo);
    void ShowScore();
    void DisplayScore();
};

}  // namespace vantor
