/*
 * Ties scene names to the functions that build them, and opens the first scene once registerAll
 * has made those names known to the engine.
 */
#include "scenes/SceneCatalog.h"

#include "engine/Engine.h"
#include "match/GameController.h"
#include "match/SelectTrumpCaller.h"
#include "scenes/CustomeTableScene.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MultiplayerGameScene.h"
#include "scenes/ScorecardScene.h"
#include "scenes/ServiceObjects.h"
#include "scenes/SetupGameScene.h"
#include "scenes/SlideShowScene.h"

namespace vantor {

void SceneCatalog::registerAll(Engine& engine) {
    // Toasts are drawn from this template in every scene.
    ServiceObjects::registerMessageTemplate();
    engine.registerScene("Menu", &MenuScene::build);
    engine.registerScene("SetupGame", &SetupGameScene::build);
    engine.registerScene("Game", &GameScene::build);
    engine.registerScene("Scorecard", &ScorecardScene::build);
    engine.registerScene("CustomeTable", &CustomeTableScene::build);
    engine.registerScene("MultiplayerGame", &MultiplayerGameScene::build);
    engine.registerScene("SlideShow", &SlideShowScene::build);
}

// Has to equal a name given to registerScene above, letter for letter.
const char* SceneCatalog::homeScene() { return "Menu"; }

void SceneCatalog::openAtStart(Engine& engine, const std::string& scene) {
    // Only 1 and 2 count as a drawn caller: with 0, for example, Choose runs before the scene
    // loads, while a 2 from an earlier draw is kept.
    if (scene == "Game" && GameController::TrumpCaller != 1 && GameController::TrumpCaller != 2)
        SelectTrumpCaller::Choose();
    engine.loadScene(scene);
}

}  // namespace vantor
