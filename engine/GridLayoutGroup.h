#pragma once

#include "engine/LayoutGroup.h"

namespace vantor {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children as equal cells (every child is sized to cellSize), filled row by
// row from the top-left. Flexible fits as many columns as the inner width
// holds (at least one); the fixed constraints take constraintCount columns or
// rows. The block of cells is placed inside the padding by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns used for n children.
    int columnsFor(int childCount) const;

protected:
    void arrange(const std::vector<GameObject*>& children) override;
};

}  // namespace vantor
