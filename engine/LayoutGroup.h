#pragma once

#include "engine/Component.h"
#include "engine/RectOffset.h"
#include "engine/TextAlignment.h"
#include "engine/Vector2.h"

#include <vector>

namespace vantor {

class GameObject;
class LayoutElement;

// Arranges the object's active children (those without an ignoring
// LayoutElement) inside its rectangle, less the padding. Children are placed
// by their local position, in the group's own units, so a scaled or moved
// group carries its layout along; the children's own scale is not counted.
//
// layout() arranges at once (a builder may call it before the scene wakes).
// Otherwise the group arranges in its late update when marked dirty, when
// enabled, and whenever its size, the set of laid-out children, or their
// sizes and layout elements have changed since the last arrangement.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAlignment childAlignment = TextAlignment::UpperLeft;

    void layout();
    void setDirty() { dirty_ = true; }

    // The children the group arranges, in order.
    std::vector<GameObject*> layoutChildren() const;

protected:
    virtual void arrange(const std::vector<GameObject*>& children) = 0;

    void onEnable() override { dirty_ = true; }
    void lateUpdate() override;

    // Inner rectangle size (the group's size less the padding), at least 0.
    Vector2 innerSize() const;
    // Puts a child's rectangle at `start` (from the group's left or top edge)
    // along an axis (0 = x, 1 = y); sets its size along the axis when `size`
    // is given (the group controls the child's size).
    void placeAlong(GameObject& child, int axis, float start, float childSize, bool setSize) const;
    static const LayoutElement* layoutElementOf(const GameObject& child);
    static float sizeAlong(const GameObject& child, int axis);

private:
    struct ChildState {
        const GameObject* object;
        Vector2 size;
        float element[6];
        bool operator==(const ChildState&) const = default;
    };
    std::vector<ChildState> snapshot() const;

    bool dirty_ = true;
    Vector2 lastSize_;
    std::vector<ChildState> lastChildren_;
};

}  // namespace vantor
