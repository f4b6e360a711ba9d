/*
 * Rearranges a group's children only when something has changed. The late update checks the dirty
 * flag, then compares the group's size and a fresh snapshot of its children with those recorded by
 * the last arrangement. When they differ, layout() passes the eligible children to the subclass's
 * arrange and records the new state.
 */
#include "engine/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/LayoutElement.h"

#include <algorithm>

namespace vantor {

// The first enabled element wins; a disabled one counts as absent, its ignoreLayout included.
const LayoutElement* LayoutGroup::layoutElementOf(const GameObject& child) {
    for (const LayoutElement* e : child.getComponents<LayoutElement>())
        if (e->enabled()) return e;
    return nullptr;
}

float LayoutGroup::sizeAlong(const GameObject& child, int axis) {
    return axis == 0 ? child.transform().size.x : child.transform().size.y;
}

std::vector<GameObject*> LayoutGroup::layoutChildren() const {
    std::vector<GameObject*> out;
    for (const auto& c : gameObject().children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        const LayoutElement* e = layoutElementOf(*c);
        if (e && e->ignoreLayout) continue;
        out.push_back(c.get());
    }
    return out;
}

Vector2 LayoutGroup::innerSize() const {
    Vector2 s = transform().size;
    return {std::max(0.0f, s.x - padding.left - padding.right),
            std::max(0.0f, s.y - padding.top - padding.bottom)};
}

void LayoutGroup::placeAlong(GameObject& child, int axis, float start, float childSize,
                             bool setSize) const {
    Transform& t = child.transform();
    const Vector2 groupSize = transform().size;
    if (axis == 0) {
        if (setSize) t.size.x = childSize;
        // Positions are centre to centre: in a group 100 wide, a child 20 wide with start 10 lands
        // at -50 + 10 + 10 = -30. childSize matters here even when setSize is false.
        t.localPosition.x = -groupSize.x / 2 + start + childSize / 2;
    } else {
        if (setSize) t.size.y = childSize;
        t.localPosition.y = -groupSize.y / 2 + start + childSize / 2;
    }
}

void LayoutGroup::layout() {
    arrange(layoutChildren());
    dirty_ = false;
    lastSize_ = transform().size;
    // Taken after arrange, which may resize children; an earlier snapshot would differ in the next
    // late update and cause another layout.
    lastChildren_ = snapshot();
}

void LayoutGroup::lateUpdate() {
    if (dirty_ || !(transform().size == lastSize_) || snapshot() != lastChildren_) layout();
}

std::vector<LayoutGroup::ChildState> LayoutGroup::snapshot() const {
    std::vector<ChildState> out;
    for (const GameObject* c : layoutChildren()) {
        // Without an enabled element the values stay -1, the same as an element with nothing set,
        // so adding such an element causes no new layout.
        ChildState s{c, c->transform().size, {-1, -1, -1, -1, -1, -1}};
        if (const LayoutElement* e = layoutElementOf(*c)) {
            const float v[6] = {e->minWidth,       e->minHeight,     e->preferredWidth,
                                e->preferredHeight, e->flexibleWidth, e->flexibleHeight};
            std::copy(v, v + 6, s.element);
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace vantor
