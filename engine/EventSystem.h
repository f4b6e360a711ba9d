#pragma once

#include "engine/Vector2.h"

namespace vantor {

class Engine;
class GameObject;
class InputField;
class ScrollRect;
class Selectable;

// Routes the pointer to the user interface. The mouse, a touch and the tests
// all come through here.
//
// Hit test (raycast): the topmost object in draw order (roots by sorting
// order then scene order, each tree depth first, children over their parent)
// that is active, under the point, not inside a mask (RectMask, a scroll
// view's viewport) that the point is outside of, not under a canvas group that
// lets clicks through, and is a raycast target: it has an enabled Image or
// Text whose raycastTarget is set, or, having neither an Image nor a Text at
// all, an enabled Selectable (an invisible hit area). A hidden (disabled)
// image is not a target.
//
// A click goes to the nearest enabled Selectable at or above the hit object,
// if it is interactable (its own flag and every canvas group above). Anything
// else that is hit (a panel over a button) swallows the click.
//
// The state (hovered, pressed, focused) is process-wide and reset when an
// Engine is constructed.
class EventSystem {
public:
    static GameObject* raycast(Engine& engine, Vector2 point);
    static bool isRaycastTarget(const GameObject& object);
    // The nearest enabled Selectable at or above the object; null if none.
    static Selectable* handlerFor(GameObject* hit);
    // The control a click at the point would reach, interactable or not.
    static Selectable* selectableAt(Engine& engine, Vector2 point);

    // A press and release at the same point; true when a control took it.
    static bool click(Engine& engine, Vector2 point);

    // The parts of a click, for a real pointer. A press unfocuses the focused
    // input field unless it lands on it; a release over the pressed control
    // clicks it. Dragging moves a pressed slider, or else the scroll view under
    // the press (cancelling a button's click once the pointer has moved more
    // than dragThreshold pixels).
    static bool pointerDown(Engine& engine, Vector2 point);
    static void drag(Engine& engine, Vector2 point);
    static bool pointerUp(Engine& engine, Vector2 point);
    // Moves the engine's pointer and updates the hovered control.
    static void pointerMove(Engine& engine, Vector2 point);
    // Re-reads what is under the engine's pointer (objects may have moved).
    static void refreshHover(Engine& engine);

    static Selectable* hovered();
    static Selectable* pressed();
    static InputField* focused();
    static void setFocused(InputField* field);  // InputField's focus bookkeeping

    static constexpr float dragThreshold = 10;

    EventSystem() = delete;
};

}  // namespace vantor
