/*
 * Moves a content object behind a viewport and keeps it within the scrollable range. Scrolling,
 * setting a position and the per-frame correction all go through moveContentTo, which clamps the
 * target, shifts the content and reports a changed normalized position.
 */
#include "engine/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/RectMask.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// Where the content's leading edge may go: from `view` (position 0) down to
// view + viewSize - contentSize (position 1); a shorter content stays at 0.
float clampEdge(float edge, float view, float viewSize, float contentSize) {
    if (contentSize <= viewSize) return view;
    return std::clamp(edge, view + viewSize - contentSize, view);
}

float normalized(float edge, float view, float viewSize, float contentSize) {
    if (contentSize <= viewSize) return 0;
    // With view 0, view size 100, content size 300 and edge -50 this gives 50 / 200 = 0.25.
    return std::clamp((view - edge) / (contentSize - viewSize), 0.0f, 1.0f);
}

}  // namespace

void ScrollRect::awake() {
    GameObject& v = viewportObject();
    // An existing mask is kept; without a viewport set, the mask goes on this object itself.
    if (!v.getComponent<RectMask>()) v.addComponent<RectMask>();
}

GameObject& ScrollRect::viewportObject() const {
    GameObject* v = viewport.get();
    return v ? *v : gameObject();
}

Rect ScrollRect::viewRect() const { return viewportObject().transform().worldRect(); }

Vector2 ScrollRect::normalizedPosition() const {
    GameObject* c = content.get();
    if (!c) return {};
    Rect v = viewRect();
    Rect r = c->transform().worldRect();
    return {normalized(r.x, v.x, v.width, r.width), normalized(r.y, v.y, v.height, r.height)};
}

void ScrollRect::setNormalizedPosition(Vector2 position) {
    GameObject* c = content.get();
    // NaN would pass through clamp and end up in the content's position.
    if (!c || std::isnan(position.x) || std::isnan(position.y)) return;
    Rect v = viewRect();
    Rect r = c->transform().worldRect();
    float tx = std::clamp(position.x, 0.0f, 1.0f);
    float ty = std::clamp(position.y, 0.0f, 1.0f);
    // Inverse of normalized(): 0.25 with 200 pixels of overflow puts the edge 50 before the view's
    // start.
    moveContentTo({v.x - tx * std::max(0.0f, r.width - v.width),
                   v.y - ty * std::max(0.0f, r.height - v.height)});
}

void ScrollRect::scroll(Vector2 delta) {
    GameObject* c = content.get();
    if (!c) return;
    Rect r = c->transform().worldRect();
    moveContentTo({r.x + delta.x, r.y + delta.y});
}

void ScrollRect::lateUpdate() {
    if (GameObject* c = content.get()) {
        Rect r = c->transform().worldRect();
        // Asks for the current corner, so it moves only when a size or position change left the
        // content out of range.
        moveContentTo({r.x, r.y});
    }
}

void ScrollRect::moveContentTo(Vector2 corner) {
    GameObject* c = content.get();
    if (!c) return;
    const Vector2 before = normalizedPosition();
    Rect v = viewRect();
    Rect r = c->transform().worldRect();
    // A disabled axis gets no shift at all, not even the clamping one.
    float dx = horizontal ? clampEdge(corner.x, v.x, v.width, r.width) - r.x : 0;
    float dy = vertical ? clampEdge(corner.y, v.y, v.height, r.height) - r.y : 0;
    if (dx == 0 && dy == 0) return;
    Vector3 p = c->transform().position();
    // Applies the world-space difference as an offset, so the distance between position and
    // top-left corner does not matter.
    c->transform().setPosition({p.x + dx, p.y + dy, p.z});
    const Vector2 after = normalizedPosition();
    // Content that fits the view reads 0 before and after, so pulling it back into place raises no
    // event.
    if (!(after == before)) onValueChanged.invoke(after);
}

}  // namespace vantor
