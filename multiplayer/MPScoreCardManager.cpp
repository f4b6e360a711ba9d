/*
 * Takes the two results of a game from the host and later writes them as a row of the score card.
 * RpcAddScore checks the pair, raises Round and holds the results; DisplayScore puts them in a new
 * row and clears them. The results therefore have to arrive before the row is asked for: a row
 * without them shows the current Round with two zero results.
 */
#include "multiplayer/MPScoreCardManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "match/ScoreCardManager.h"
#include "multiplayer/HostMessageChecks.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/NetMethod.h"
#include "net/NetRegistry.h"

#include <string>
#include <vector>

namespace vantor {

std::int32_t MPScoreCardManager::Round = 0;

namespace {
// Round is static and outlives the scene's objects, so its reset is registered apart from them.
const bool g_resetRegistered = StaticRegistry::add([] { MPScoreCardManager::Round = 0; });

// A game's result is tricks minus a target of 7 or 8.
bool resultInRange(int r) { return r >= -8 && r <= 8; }

std::string textOf(const Ptr<Text>& t) { return t ? t->text : std::string(); }

using AddScore = NetClientRpc<&MPScoreCardManager::RpcAddScore, MPScoreCardManager::kRpcRpcAddScore, "RpcAddScore",
                              "playerOne", "playerTwo">;
}  // namespace

void MPScoreCardManager::registerNetworkClass() {
    (void)g_resetRegistered;
    AddScore::registerIn("MPScoreCardManager");
    NetRegistry::registerSyncVars("MPScoreCardManager", {});
    NetRegistry::registerClass("MPScoreCardManager", 0);
}

void MPScoreCardManager::CallRpcAddScore(std::int32_t playerOne, std::int32_t playerTwo) {
    AddScore::call(*this, playerOne, playerTwo);
}

void MPScoreCardManager::RpcAddScore(std::int32_t playerOne, std::int32_t playerTwo) {
    // Fifteen tricks against targets of 7 and 8 always leave a sum of zero: 9 against 7 is +2, and
    // 6 against 8 is -2. A pair such as +3 and -2 cannot come from one game.
    if (!resultInRange(playerOne) || !resultInRange(playerTwo) || playerOne + playerTwo != 0) {
        Log::warning("MPScoreCardManager: RpcAddScore from the host ignored: results " + std::to_string(playerOne) +
                     " and " + std::to_string(playerTwo) + " are not one game's");
        return;
    }
    // The joining machine adds only the row its own copy of the game gives.
    if (auto* gc = MultiPlayerGameController::instance.get(); gc && !gc->scoreRowFromHost(playerOne, playerTwo)) return;
    // Raised only after both checks, so a refused message leaves no gap in the row numbers.
    ++Round;
    playerOneScore = playerOne;
    playerTwoScore = playerTwo;
}

void MPScoreCardManager::ShowScore() { DisplayScore(); }

void MPScoreCardManager::DisplayScore() {
    // Returning here keeps the held results, since they are cleared only after a row is added.
    if (!rowTemplate || !content) {
        Log::error("MPScoreCardManager: no row template or list for the score card");
        return;
    }
    MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
    // The results are held by seat, so position 2 swaps them to put its own first. The name texts
    // are read without a swap.
    const bool joining = gc && gc->myPosition == 2;
    const int mine = joining ? playerTwoScore : playerOneScore;
    const int theirs = joining ? playerOneScore : playerTwoScore;
    const std::vector<std::string> values = {
        "  " + std::to_string(Round) + ".",
        gc ? textOf(gc->PlayerOneName) : std::string(),
        ScoreCardManager::signedResult(mine),
        gc ? textOf(gc->PlayerTwoName) : std::string(),
        ScoreCardManager::signedResult(theirs),
    };
    auto row = rowTemplate();
    std::size_t i = 0;
    for (const auto& child : row->children()) {
        if (i >= values.size()) break;
        // A child without a Text is skipped without using up a value, so the row may hold other
        // objects between its texts.
        if (auto* text = child->getComponent<Text>()) text->text = values[i++];
    }
    content->addChild(std::move(row));
    // Cleared so that the next row cannot repeat this game's results.
    playerOneScore = 0;
    playerTwoScore = 0;
    if (rowAdded) rowAdded();
}

}  // namespace vantor
