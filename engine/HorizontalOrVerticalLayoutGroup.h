#pragma once

#include "engine/LayoutGroup.h"

namespace vantor {

// Children in one row (horizontal) or column (vertical), `spacing` apart.
//
// Along the main axis each child has a minimum, a preferred and a flexible
// size. A child whose size the group does not control keeps its own size
// (minimum = preferred = its size). A controlled child takes its
// LayoutElement's values, 0 when unset (the preferred is at least the
// minimum). Force-expand gives every child a flexible size of at least 1.
// When the preferred sizes do not fit, children shrink from preferred toward
// minimum; spare room goes to flexible children in proportion, and with no
// flexible child the row is placed by childAlignment.
//
// Across the main axis a controlled child gets its preferred size (the full
// inner size when flexible or force-expanded), never below its minimum; every
// child is placed within the inner size by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void arrange(const std::vector<GameObject*>& children) override;

private:
    struct Sizes {
        float min;
        float preferred;
        float flexible;
    };
    Sizes sizesOf(const GameObject& child, int axis) const;
    void arrangeMain(const std::vector<GameObject*>& children, int axis);
    void arrangeCross(const std::vector<GameObject*>& children, int axis);

    bool vertical_;
};

}  // namespace vantor
