#include "scenes/MultiplayerGameScene.h"

#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "scenes/LoaderObjects.h"
#include "scenes/MultiplayerTable.h"
#include "scenes/QuitDialogObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiParts.h"
#include "shell/MenuBehavior.h"

namespace vantor {

void MultiplayerGameScene::build(Scene& scene) {
    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);

    UiParts::label(*canvas, "Title", {0, -250, 0}, {800, 80}, "Play on Two Devices", 52)->bold = true;
    GameObject& notice = UiParts::box(*canvas, "NoticeBox", {0, -10, 0}, {760, 220})->gameObject();
    UiParts::label(notice, "NotBuiltText", {}, {700, 200},
                   "Playing on two devices is not built yet.\n"
                   "It comes in a later version of the game.\n"
                   "Until then, play against the computer.",
                   30);

    auto menuObject = GameObject::create("MenuBehavior");
    Ptr<MenuBehavior> menu = menuObject->addComponent<MenuBehavior>();
    UiParts::button(*canvas, "BackButton", {0, 220, 0}, {320, 80}, "Back to Menu", 34, [menu] {
        if (menu) menu->onClickMenuSetupGame();
    });

    scene.add(std::move(canvas));
    MultiplayerTable::build(scene);
    scene.add(std::move(menuObject));
    scene.add(QuitDialogObjects::makeWindowManager());
    scene.add(makeSoundManager());
    scene.add(makeLoader());
}

}  // namespace vantor
