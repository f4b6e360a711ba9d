/*
 * Each time it is enabled, this looks up the object "ScorecardManager" anew and has its card show
 * the score; with no such card it only logs.
 */
#include "multiplayer/ScoreManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "multiplayer/MPScoreCardManager.h"

namespace vantor {

void ScoreManager::onEnable() {
    GameObject* object = Engine::current().find("ScorecardManager");
    auto* card = object ? object->getComponent<MPScoreCardManager>() : nullptr;
    if (!card) {
        Log::error("ScoreManager: no MPScoreCardManager on \"ScorecardManager\"");
        return;
    }
    card->ShowScore();
}

}  // namespace vantor
