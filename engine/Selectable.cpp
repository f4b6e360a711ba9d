/*
 * Works out a control's state from its own flag, its canvas groups and EventSystem's pressed,
 * hovered and selected controls, then turns that state into a tint. Nothing is cached:
 * currentColor asks currentState, which asks isInteractable first, so a changed flag or pointer
 * shows in the next call.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Transform.h"

namespace vantor {

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Image>();
}

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::isInteractable(gameObject());
}

SelectionState Selectable::currentState() const {
    // The first match wins: a selected control that is held down reports Pressed, and a disabled
    // one stays Disabled under the pointer.
    if (!isInteractable()) return SelectionState::Disabled;
    if (EventSystem::pressed() == this) return SelectionState::Pressed;
    if (EventSystem::hovered() == this) return SelectionState::Highlighted;
    if (isSelected() || EventSystem::selected() == this) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::onSubmit() { onPointerClick(gameObject().transform().worldRect().center()); }

Color Selectable::currentColor() const {
    Color c;
    switch (currentState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace vantor
