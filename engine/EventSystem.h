#pragma once

#include "engine/Vector2.h"

#include <vector>

namespace vantor {

class Engine;
class GameObject;
class InputField;
class Panel;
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
// Keys (processKeys, run by the engine at the start of each frame, before any
// update): the back key goes to the topmost open Panel, if any (and is then
// used up; with none open, the scene's own components see it). The keyboard
// focus (selected) moves over the focus candidates: the navigable controls
// of the topmost open panel (or of the whole scene when none is open) that a
// click at their centre would reach, in reading order (rows from the top,
// each left to right). Tab and Right/Down move it on, Shift+Tab and Left/Up
// back (wrapping round), a digit puts it on that candidate (1 the first, 0
// the tenth); Return or Space presses the focused control, or, with none,
// puts the focus on the first. A control whose shortcut key went down is
// pressed at once. While an input field is being edited, only the back key
// is routed; the field reads the other keys itself. A pointer press takes
// the focus ring away.
//
// The state (hovered, pressed, focused, selected) is process-wide and reset
// when an Engine is constructed.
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
    // Re-reads what is under the engine's pointer (objects may have moved),
    // and drops a keyboard focus that is no longer a focus candidate.
    static void refreshHover(Engine& engine);

    // The keys of this frame, as described above.
    static void processKeys(Engine& engine);
    // The open panel over every other open panel, or null.
    static Panel* topmostPanel(Engine& engine);
    // The controls the keyboard focus moves over now, in reading order.
    static std::vector<Selectable*> focusCandidates(Engine& engine);
    // The focused control, dropped when it is no longer a candidate.
    static Selectable* currentSelection(Engine& engine);

    static Selectable* hovered();
    // The control with the keyboard focus (the focus ring), or null.
    static Selectable* selected();
    static void setSelected(Selectable* s);
    static Selectable* pressed();
    static InputField* focused();
    static void setFocused(InputField* field);  // InputField's focus bookkeeping

    static constexpr float dragThreshold = 10;

    EventSystem() = delete;
};

}  // namespace vantor
