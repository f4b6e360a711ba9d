/*
 * Turns pointer positions and key presses into calls on the controls under the pointer or holding
 * the keyboard focus. Pointer calls share one path: a hit test finds the object, handlerFor climbs
 * from it to a control, and the answer goes into a single process-wide state that press, drag and
 * release read in that order. Keyboard focus reuses that same hit test, so a covered control drops
 * out of the candidates. Candidates are worked out again on demand rather than stored, because a
 * callback may change the tree between two keys.
 */
#include "engine/EventSystem.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Panel.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "engine/Selectable.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// Everything remembered between calls. From pressed to dragging, apart from the two keyboard
// fields, the values describe one gesture: pointerDown sets them up and drag updates them.
struct PointerState {
    Ptr<Selectable> hovered;
    Ptr<Selectable> pressed;
    Ptr<InputField> focused;
    Ptr<Selectable> selected;
    Ptr<ScrollRect> scrolling;
    // Stays where the press began, so the threshold measures total travel; lastDrag moves with
    // each drag call and gives the step to scroll by.
    Vector2 pressPoint;
    Vector2 lastDrag;
    bool dragging = false;
};

// A function-local static is built on first use, so the state exists even when another file's
// static initialiser asks for it first.
PointerState& state() {
    static PointerState s;
    return s;
}

// Assigns a whole fresh PointerState, so a field added with a default initialiser is reset too.
const bool g_resetRegistered = StaticRegistry::add([] { state() = PointerState{}; });

bool hasArea(const Rect& r) { return r.width > 0 && r.height > 0; }

// `passes` says whether the canvas groups above let clicks reach this level.
GameObject* hitIn(GameObject* o, Vector2 p, bool passes) {
    if (!o->activeSelf() || o->pendingDestroy()) return nullptr;
    // Groups apply from the outside in. Under a group with blocksRaycasts off, passes is false; a
    // nested group with ignoreParentGroups and blocksRaycasts both set turns it back to true for
    // its own subtree.
    for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        passes = (g->ignoreParentGroups ? true : passes) && g->blocksRaycasts;
    }
    // Tested before the children, because a point outside the mask rules out the whole subtree,
    // including children whose own rectangles contain it.
    if (const RectMask* m = o->getComponent<RectMask>(); m && m->enabled()) {
        if (!o->transform().worldRect().contains(p)) return nullptr;
    }
    const auto& children = o->children();
    // Children are drawn over their parent and later siblings over earlier ones, so the search
    // runs backwards and tries the object itself last.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* h = hitIn(it->get(), p, passes)) return h;
    // Checked after the descent, not before it, since a descendant's group may let clicks reach it
    // again.
    if (!passes) return nullptr;
    Rect r = o->transform().worldRect();
    if (hasArea(r) && r.contains(p) && EventSystem::isRaycastTarget(*o)) return o;
    return nullptr;
}

// Starts at the hit object rather than at its control, so a press on plain content inside a scroll
// view still finds the view. A null hit gives null.
ScrollRect* scrollRectAbove(GameObject* o) {
    for (; o; o = o->parent())
        for (ScrollRect* s : o->getComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

bool EventSystem::isRaycastTarget(const GameObject& object) {
    bool hasGraphic = false;
    for (const auto& c : object.components()) {
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            hasGraphic = true;
            if (img->enabled() && img->raycastTarget) return true;
        } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
            hasGraphic = true;
            if (txt->enabled() && txt->raycastTarget) return true;
        }
    }
    // Having a graphic that is disabled or opted out closes the fallback below: an enabled
    // Selectable beside a disabled Image is not a target.
    if (hasGraphic) return false;
    for (const Selectable* s : object.getComponents<Selectable>())
        if (s->enabled()) return true;
    return false;
}

GameObject* EventSystem::raycast(Engine& engine, Vector2 point) {
    std::vector<GameObject*> roots = engine.rootsInDrawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (GameObject* h = hitIn(*it, point, true)) return h;
    return nullptr;
}

// Passes over disabled controls but stops at one that refuses input, so that control shields the
// ones above it.
Selectable* EventSystem::handlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

Selectable* EventSystem::selectableAt(Engine& engine, Vector2 point) {
    return handlerFor(raycast(engine, point));
}

bool EventSystem::click(Engine& engine, Vector2 point) {
    if (!pointerDown(engine, point)) return false;
    return pointerUp(engine, point);
}

bool EventSystem::pointerDown(Engine& engine, Vector2 point) {
    PointerState& s = state();
    engine.input().setPointer(point);
    GameObject* hit = raycast(engine, point);
    Selectable* target = handlerFor(hit);
    s.hovered = target;
    // Runs before the new press is recorded. Pressing the field already being edited leaves it
    // focused.
    if (InputField* f = s.focused.get(); f && f != target) f->deactivate();
    s.selected = nullptr;

    s.pressed = nullptr;
    s.dragging = false;
    s.pressPoint = s.lastDrag = point;
    // Set before the early return, so a drag that began on empty content or on a refusing control
    // can still scroll.
    s.scrolling = scrollRectAbove(hit);
    if (!target || !target->acceptsInput()) return false;
    s.pressed = target;
    target->onPointerDown(point);
    return true;
}

void EventSystem::drag(Engine& engine, Vector2 point) {
    PointerState& s = state();
    engine.input().setPointer(point);
    Selectable* p = s.pressed.get();
    // A control that handles drags keeps the gesture even while it refuses input; the scroll view
    // under it does not take over.
    if (p && p->handlesDrag()) {
        if (p->acceptsInput()) p->onDrag(point);
        s.lastDrag = point;
        return;
    }
    ScrollRect* scroll = s.scrolling.get();
    // Press at y 100 and drag to 108: 8 is within the threshold of 10, so nothing scrolls. Drag on
    // to 112: the press is dropped, lastDrag goes back to 100 and the content scrolls by the full
    // 12.
    if (p && scroll && (point - s.pressPoint).length() > dragThreshold) {
        // A drag over a button scrolls instead of clicking it, from where the
        // press began so the content follows the pointer.
        s.pressed = nullptr;
        s.dragging = true;
        s.lastDrag = s.pressPoint;
    }
    // The local p still holds the control just dropped, so dragging lets this same call scroll.
    // With no pressed control there is no threshold.
    if (scroll && (s.dragging || !p)) {
        s.dragging = true;
        scroll->scroll(point - s.lastDrag);
    }
    s.lastDrag = point;
}

bool EventSystem::pointerUp(Engine& engine, Vector2 point) {
    PointerState& s = state();
    engine.input().setPointer(point);
    // Taken out before the state is cleared, so the click handler already sees the gesture as
    // finished.
    Selectable* p = s.pressed.get();
    s.pressed = nullptr;
    s.scrolling = nullptr;
    s.dragging = false;
    Selectable* target = selectableAt(engine, point);
    s.hovered = target;
    if (!p || target != p || !p->acceptsInput()) return false;
    p->onPointerClick(point);
    return true;
}

void EventSystem::pointerMove(Engine& engine, Vector2 point) {
    engine.input().setPointer(point);
    refreshHover(engine);
}

void EventSystem::refreshHover(Engine& engine) {
    state().hovered = selectableAt(engine, engine.input().pointer());
    // A panel opened over the focused control (or it went away): no ring.
    if (state().selected) currentSelection(engine);
}

namespace {

// Adds a parent before its children and siblings in order, so the last entry is the one drawn on
// top; topmostPanel relies on this. Children of a closed panel are still searched.
void collectPanels(GameObject* o, std::vector<Panel*>& out) {
    if (!o->activeSelf() || o->pendingDestroy()) return;
    for (Panel* p : o->getComponents<Panel>())
        if (p->isOpen()) out.push_back(p);
    for (const auto& c : o->children()) collectPanels(c.get(), out);
}

void collectSelectables(GameObject* o, std::vector<Selectable*>& out) {
    if (!o->activeSelf() || o->pendingDestroy()) return;
    for (Selectable* s : o->getComponents<Selectable>())
        if (s->isNavigable()) out.push_back(s);
    for (const auto& c : o->children()) collectSelectables(c.get(), out);
}

// Rows from the top, each left to right: a control joins the row of the
// first control above it when its centre lies within half that one's height.
void sortInReadingOrder(std::vector<Selectable*>& list) {
    auto centre = [](const Selectable* s) { return s->gameObject().transform().worldRect().center(); };
    std::stable_sort(list.begin(), list.end(),
                     [&](const Selectable* a, const Selectable* b) { return centre(a).y < centre(b).y; });
    std::size_t rowStart = 0;
    while (rowStart < list.size()) {
        const Rect first = list[rowStart]->gameObject().transform().worldRect();
        // Fixed by the row's first control, so a row cannot creep downwards. With centre y 100 and
        // height 40 the limit is 120: a centre at 118 joins, one at 125 starts the next row.
        const float limit = first.center().y + first.height / 2;
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < list.size() && centre(list[rowEnd]).y <= limit) ++rowEnd;
        std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         list.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [&](const Selectable* a, const Selectable* b) { return centre(a).x < centre(b).x; });
        rowStart = rowEnd;
    }
}

// Counts from 1 so that 0 can mean "not a digit"; the caller subtracts 1 to get an index.
int digitOf(Key key) {
    switch (key) {
        case Key::Digit1: return 1;
        case Key::Digit2: return 2;
        case Key::Digit3: return 3;
        case Key::Digit4: return 4;
        case Key::Digit5: return 5;
        case Key::Digit6: return 6;
        case Key::Digit7: return 7;
        case Key::Digit8: return 8;
        case Key::Digit9: return 9;
        case Key::Digit0: return 10;
        default: return 0;
    }
}

}  // namespace

Panel* EventSystem::topmostPanel(Engine& engine) {
    std::vector<Panel*> open;
    for (GameObject* root : engine.rootsInDrawOrder()) collectPanels(root, open);
    return open.empty() ? nullptr : open.back();
}

std::vector<Selectable*> EventSystem::focusCandidates(Engine& engine) {
    std::vector<Selectable*> all;
    if (Panel* top = topmostPanel(engine)) {
        collectSelectables(&top->gameObject(), all);
    } else {
        for (GameObject* root : engine.rootsInDrawOrder()) collectSelectables(root, all);
    }
    std::vector<Selectable*> reachable;
    for (Selectable* s : all) {
        const Rect r = s->gameObject().transform().worldRect();
        // The hit may be a child such as a label, since selectableAt climbs to the control. Of two
        // enabled controls on one object, just the first passes.
        if (r.width > 0 && r.height > 0 && selectableAt(engine, r.center()) == s) reachable.push_back(s);
    }
    sortInReadingOrder(reachable);
    return reachable;
}

// Rebuilds the candidate list, with a hit test per control of non-zero size, and clears the stored
// focus when it is missing from the list.
Selectable* EventSystem::currentSelection(Engine& engine) {
    Selectable* s = state().selected.get();
    if (!s) return nullptr;
    const auto candidates = focusCandidates(engine);
    if (std::find(candidates.begin(), candidates.end(), s) == candidates.end()) {
        state().selected = nullptr;
        return nullptr;
    }
    return s;
}

void EventSystem::processKeys(Engine& engine) {
    Input& in = engine.input();
    if (in.keysDown().empty()) return;
    // Comes before the input field check, so the back key can close a panel while text is being
    // edited.
    if (in.backPressed()) {
        if (Panel* top = topmostPanel(engine)) {
            in.useKey(Key::Escape);
            top->back();
        }
    }
    if (InputField* f = focused(); f && f->isFocused()) return;

    // A copy: pressing a control may change what is down (it uses keys up).
    const auto keys = in.keysDown();
    for (const auto& [key, mods] : keys) {
        // getKeyDown is asked again because a control pressed for an earlier key in this loop may
        // have used this one up.
        if (key == Key::Escape || key == Key::F11 || !in.getKeyDown(key)) continue;
        // Rebuilt for each key, as the previous one may have opened a panel or removed a control.
        std::vector<Selectable*> candidates = focusCandidates(engine);
        // Shortcuts are matched before the switch, so one set to Tab or a digit wins over moving
        // the focus. If two candidates share a key, the first in reading order gets it.
        if (mods == kModNone) {
            auto hit = std::find_if(candidates.begin(), candidates.end(),
                                    [key = key](const Selectable* s) { return s->shortcut == key; });
            if (hit != candidates.end()) {
                in.useKey(key);
                (*hit)->onSubmit();
                continue;
            }
        }
        // Also keeps n above zero for the remainder in selectAt.
        if (candidates.empty()) continue;
        Selectable* current = currentSelection(engine);
        const auto at = std::find(candidates.begin(), candidates.end(), current);
        // With no focus the index is -1, so a step forward lands on 0. A step back would give -2,
        // hence the separate n - 1 case below.
        const std::ptrdiff_t index = at == candidates.end() ? -1 : at - candidates.begin();
        const auto n = static_cast<std::ptrdiff_t>(candidates.size());
        // The key named again: clang before 16 does not capture a structured binding.
        auto selectAt = [&, pressed = key](std::ptrdiff_t i) {
            in.useKey(pressed);
            // The remainder of a negative number is negative in C++, so n is added first: with n =
            // 5, -1 becomes 4 and 5 becomes 0.
            state().selected = candidates[static_cast<std::size_t>(((i % n) + n) % n)];
        };
        switch (key) {
            case Key::Tab:
                if (mods & kModShift)
                    selectAt(index < 0 ? n - 1 : index - 1);
                else
                    selectAt(index + 1);
                break;
            case Key::Right:
            case Key::Down:
            case Key::Left:
            case Key::Up:
                // The focused control gets the arrow first and may keep it for itself; the focus
                // moves when it declines.
                if (current && current->onMoveKey(key)) {
                    in.useKey(key);
                    break;
                }
                if (key == Key::Right || key == Key::Down)
                    selectAt(index + 1);
                else
                    selectAt(index < 0 ? n - 1 : index - 1);
                break;
            case Key::Enter:
            case Key::Space:
                if (!current) {
                    selectAt(0);
                    break;
                }
                // Used up before onSubmit, so code run by the control no longer finds the key
                // down.
                in.useKey(key);
                current->onSubmit();
                break;
            default:
                // With 5 candidates, 7 selects nothing and the key is left unused for others.
                if (const int digit = digitOf(key); digit > 0 && mods == kModNone && digit <= n) selectAt(digit - 1);
                break;
        }
    }
}

// Returns the stored focus without checking it; currentSelection is the checked form.
Selectable* EventSystem::selected() { return state().selected.get(); }
// Accepts a control that is not a candidate; the next currentSelection call then drops it.
void EventSystem::setSelected(Selectable* s) { state().selected = s; }

Selectable* EventSystem::hovered() { return state().hovered.get(); }
Selectable* EventSystem::pressed() { return state().pressed.get(); }
InputField* EventSystem::focused() { return state().focused.get(); }
void EventSystem::setFocused(InputField* field) { state().focused = field; }

}  // namespace vantor
