/*
 * Finds the visible area left to an object by walking up its ancestors and intersecting the
 * rectangles of their enabled masks.
 */
#include "engine/RectMask.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace vantor {

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    float left = std::max(a.x, b.x);
    float top = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width);
    float bottom = std::min(a.y + a.height, b.y + b.height);
    // Disjoint rectangles get size 0, not a negative one: spans 0..10 and 20..30 give left 20,
    // width 0.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace

std::optional<Rect> RectMask::clipRect(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        const RectMask* m = o->getComponent<RectMask>();
        if (!m || !m->enabled()) continue;
        Rect r = o->transform().worldRect();
        clip = clip ? intersect(*clip, r) : r;
    }
    return clip;
}

}  // namespace vantor
