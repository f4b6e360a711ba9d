/*
 * Decides whether a panel counts as open and what a back press does to it.
 */
#include "engine/Panel.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"

namespace vantor {

bool Panel::isOpen() const {
    const GameObject& o = gameObject();
    return isActiveAndEnabled() && !o.pendingDestroy() && CanvasGroup::blocksRaycastsFor(o) &&
           CanvasGroup::isInteractable(o);
}

void Panel::back() {
    // The Ptr reads as null once the button is destroyed, so a button that is gone or not
    // accepting input gives way to onBack.
    if (Button* b = backButton.get(); b && b->acceptsInput()) {
        b->press();
        return;
    }
    onBack.invoke();
}

Panel* Panel::closedBy(GameObject& object, Button* button) {
    auto* panel = object.addComponent<Panel>();
    panel->backButton = button;
    return panel;
}

}  // namespace vantor
