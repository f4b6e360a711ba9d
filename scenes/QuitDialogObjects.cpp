/*
 * Builds the quit dialog as a root that stays active over a canvas that starts hidden, with both
 * buttons calling back into the WindowManager on that root.
 */
#include "scenes/QuitDialogObjects.h"

#include "engine/Text.h"
#include "scenes/UiParts.h"
#include "shell/WindowManager.h"

namespace vantor {

std::unique_ptr<GameObject> QuitDialogObjects::makeWindowManager(std::function<bool()> betAtStake) {
    auto root = GameObject::create("WindowManager");
    root->setSortingOrder(kSortingOrder);
    auto* manager = root->addComponent<WindowManager>();
    manager->betAtStake = std::move(betAtStake);
    // The click handlers test this pointer before use, so a click that finds no manager does
    // nothing.
    Ptr<WindowManager> self = manager;

    auto canvas = UiParts::dialog(
        "QuitCanvas", 0, WindowManager::kQuestion, "QuitYesButton",
        [self] {
            if (self) self->DoConfirmQuitYes();
        },
        "QuitNoButton",
        [self] {
            if (self) self->DoConfirmQuitNo();
        });
    canvas->setActive(false);
    if (GameObject* question = canvas->findChild("DialogBox/Question")) manager->question = question->getComponent<Text>();
    manager->QuitCanvas = root->addChild(std::move(canvas));
    return root;
}

}  // namespace vantor
