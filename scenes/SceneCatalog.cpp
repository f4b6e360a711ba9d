#include "scenes/SceneCatalog.h"

#include "engine/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/ScorecardScene.h"
#include "scenes/ServiceObjects.h"
#include "scenes/SetupGameScene.h"

namespace vantor {

void SceneCatalog::registerAll(Engine& engine) {
    // Toasts are drawn from this template in every scene.
    ServiceObjects::registerMessageTemplate();
    engine.registerScene("SetupGame", &SetupGameScene::build);
    engine.registerScene("Game", &GameScene::build);
    engine.registerScene("Scorecard", &ScorecardScene::build);
}

const char* SceneCatalog::homeScene() { return "SetupGame"; }

}  // namespace vantor
