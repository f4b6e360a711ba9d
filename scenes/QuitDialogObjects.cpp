#include "scenes/QuitDialogObjects.h"

#include "scenes/UiParts.h"
#include "shell/WindowManager.h"

namespace vantor {

std::unique_ptr<GameObject> QuitDialogObjects::makeWindowManager() {
    auto root = GameObject::create("WindowManager");
    root->setSortingOrder(kSortingOrder);
    auto* manager = root->addComponent<WindowManager>();
    Ptr<WindowManager> self = manager;

    auto canvas = UiParts::dialog(
        "QuitCanvas", 0, "Leave the game?\nThe bet of this round is lost.", "QuitYesButton",
        [self] {
            if (self) self->DoConfirmQuitYes();
        },
        "QuitNoButton",
        [self] {
            if (self) self->DoConfirmQuitNo();
        });
    canvas->setActive(false);
    manager->QuitCanvas = root->addChild(std::move(canvas));
    return root;
}

}  // namespace vantor
