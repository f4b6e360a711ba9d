#pragma once

#include "engine/ColorBlock.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector2.h"

namespace vantor {

class Image;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of the controls that take pointer input: buttons, toggles, sliders and
// input fields. EventSystem routes the pointer to the nearest enabled one at
// or above the object under the pointer; the control then decides what a
// press, a drag or a click means.
class Selectable : public Component {
public:
    bool interactable = true;
    ColorBlock colors;
    // Tinted by state; when unset at awake, the Image on the same object.
    Ptr<Image> targetGraphic;

    // Own flag and every canvas group above.
    bool isInteractable() const;
    // Able to take a click right now: also active and enabled.
    bool acceptsInput() const { return isActiveAndEnabled() && isInteractable(); }

    SelectionState currentState() const;
    // The tint of the current state, times the colour multiplier.
    Color currentColor() const;

    // Pointer events, called by EventSystem only when acceptsInput() holds.
    virtual void onPointerDown(Vector2 /*canvasPoint*/) {}
    virtual void onDrag(Vector2 /*canvasPoint*/) {}
    virtual void onPointerClick(Vector2 /*canvasPoint*/) {}
    // Whether dragging moves this control (a slider) rather than the scroll
    // view around it.
    virtual bool handlesDrag() const { return false; }
    // Shown in the selected state (a focused input field).
    virtual bool isSelected() const { return false; }

protected:
    // Subclasses that override awake call this first.
    void awake() override;
};

}  // namespace vantor
