#pragma once

#include "engine/ColorBlock.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Vector2.h"

#include <functional>
#include <optional>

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
    // A key that presses the control while it can take the focus (the suit
    // buttons' digits, the wheel's Space).
    std::optional<Key> shortcut;
    // When set, the control takes the keyboard focus and shows the hover
    // mark only while this holds (a card only while it may be played).
    std::function<bool()> canFocus;

    // Own flag and every canvas group above.
    bool isInteractable() const;
    // Able to take a click right now: also active and enabled.
    bool acceptsInput() const { return isActiveAndEnabled() && isInteractable(); }
    // Able to take a click and allowed to take the focus now.
    bool isNavigable() const { return acceptsInput() && (!canFocus || canFocus()); }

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

    // Keyboard events, called by EventSystem on the control with the focus
    // (or whose shortcut went down). Return or Space: what a click does.
    virtual void onSubmit();
    // An arrow key; true when the control used it (a slider moving).
    virtual bool onMoveKey(Key /*key*/) { return false; }

protected:
    // Subclasses that override awake call this first.
    void awake() override;
};

}  // namespace vantor
