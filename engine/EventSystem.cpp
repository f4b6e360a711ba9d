#include "engine/EventSystem.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "engine/Selectable.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"

#include <vector>

namespace vantor {

namespace {

struct PointerState {
    Ptr<Selectable> hovered;
    Ptr<Selectable> pressed;
    Ptr<InputField> focused;
    Ptr<ScrollRect> scrolling;
    Vector2 pressPoint;
    Vector2 lastDrag;
    bool dragging = false;
};

PointerState& state() {
    static PointerState s;
    return s;
}

const bool g_resetRegistered = StaticRegistry::add([] { state() = PointerState{}; });

bool hasArea(const Rect& r) { return r.width > 0 && r.height > 0; }

// `passes` says whether the canvas groups above let clicks reach this level.
GameObject* hitIn(GameObject* o, Vector2 p, bool passes) {
    if (!o->activeSelf() || o->pendingDestroy()) return nullptr;
    for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        passes = (g->ignoreParentGroups ? true : passes) && g->blocksRaycasts;
    }
    if (const RectMask* m = o->getComponent<RectMask>(); m && m->enabled()) {
        if (!o->transform().worldRect().contains(p)) return nullptr;
    }
    const auto& children = o->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* h = hitIn(it->get(), p, passes)) return h;
    if (!passes) return nullptr;
    Rect r = o->transform().worldRect();
    if (hasArea(r) && r.contains(p) && EventSystem::isRaycastTarget(*o)) return o;
    return nullptr;
}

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
    if (InputField* f = s.focused.get(); f && f != target) f->deactivate();

    s.pressed = nullptr;
    s.dragging = false;
    s.pressPoint = s.lastDrag = point;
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
    if (p && p->handlesDrag()) {
        if (p->acceptsInput()) p->onDrag(point);
        s.lastDrag = point;
        return;
    }
    ScrollRect* scroll = s.scrolling.get();
    if (p && scroll && (point - s.pressPoint).length() > dragThreshold) {
        // A drag over a button scrolls instead of clicking it, from where the
        // press began so the content follows the pointer.
        s.pressed = nullptr;
        s.dragging = true;
        s.lastDrag = s.pressPoint;
    }
    if (scroll && (s.dragging || !p)) {
        s.dragging = true;
        scroll->scroll(point - s.lastDrag);
    }
    s.lastDrag = point;
}

bool EventSystem::pointerUp(Engine& engine, Vector2 point) {
    PointerState& s = state();
    engine.input().setPointer(point);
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
}

Selectable* EventSystem::hovered() { return state().hovered.get(); }
Selectable* EventSystem::pressed() { return state().pressed.get(); }
InputField* EventSystem::focused() { return state().focused.get(); }
void EventSystem::setFocused(InputField* field) { state().focused = field; }

}  // namespace vantor
