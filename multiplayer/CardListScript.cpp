/*
 * Passes a clicked card's number on to the match controller, which is looked up by object name at
 * each click, so no pointer to it is kept here.
 */
#include "multiplayer/CardListScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "multiplayer/MultiPlayerGameController.h"

namespace vantor {

void CardListScript::OnClickCard(int i) {
    GameObject* object = Engine::current().find("GameController");
    auto* controller = object ? object->getComponent<MultiPlayerGameController>() : nullptr;
    if (!controller) {
        Log::error("CardListScript: no MultiPlayerGameController on \"GameController\" for card " + std::to_string(i));
        return;
    }
    controller->OnPlayerClickCard(i);
}

}  // namespace vantor
