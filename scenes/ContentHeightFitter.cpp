/*
 * Recomputes a column's height from its children on each late update, so rows added or removed at
 * run time are picked up without a call.
 */
#include "scenes/ContentHeightFitter.h"

#include "engine/GameObject.h"
#include "engine/VerticalLayoutGroup.h"

#include <algorithm>

namespace vantor {

void ContentHeightFitter::fit() {
    auto* column = gameObject().getComponent<VerticalLayoutGroup>();
    if (!column) return;
    const auto children = column->layoutChildren();
    float height = column->padding.top + column->padding.bottom;
    for (const GameObject* c : children) height += c->transform().size.y;
    // Gaps lie between children, so three rows have two. The empty check keeps the unsigned size()
    // - 1 from wrapping round.
    if (!children.empty()) height += column->spacing * static_cast<float>(children.size() - 1);
    height = std::max(height, minHeight);

    Transform& t = transform();
    // An unchanged height ends the work here, which spares a new layout on each frame.
    if (t.size.y == height) return;
    // The position is the centre, so growing must also shift it. At y 0 and height 100 the top is
    // -50; at height 300 the centre moves to 100 and the top stays at -50.
    const float top = t.localPosition.y - t.size.y / 2;
    t.size.y = height;
    t.localPosition.y = top + height / 2;
    column->layout();
}

}  // namespace vantor
