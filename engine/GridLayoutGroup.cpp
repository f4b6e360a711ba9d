/*
 * Turns a child count into a column count, then places every child as a cell of one block. Rows
 * follow from the columns, and the block's leftover space is shared out by the alignment
 * fractions.
 */
#include "engine/GridLayoutGroup.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace vantor {

int GridLayoutGroup::columnsFor(int childCount) const {
    if (childCount <= 0) return 0;
    const int count = std::max(1, constraintCount);
    int columns = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount: columns = count; break;
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        case GridConstraint::FixedRowCount: columns = (childCount + count - 1) / count; break;
        case GridConstraint::Flexible: {
            const float step = cellSize.x + spacing.x;
            // One spacing is added because the last column has no gap after it: width 320, cells
            // 100 and spacing 10 give 330 / 110 = 3. The small extra keeps rounding from losing an
            // exact fit.
            if (step > 0)
                columns = static_cast<int>(std::floor((innerSize().x + spacing.x + 0.001f) / step));
            break;
        }
    }
    return std::clamp(columns, 1, childCount);
}

void GridLayoutGroup::arrange(const std::vector<GameObject*>& children) {
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int columns = columnsFor(n);
    const int rows = (n + columns - 1) / columns;
    const Vector2 inner = innerSize();
    const float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // A block larger than the inner size makes the leftover negative, so centring lets it stick
    // out on both sides.
    const float left = padding.left + (inner.x - blockW) * horizontalFraction(childAlignment);
    const float top = padding.top + (inner.y - blockH) * verticalFraction(childAlignment);
    for (int i = 0; i < n; ++i) {
        const float col = static_cast<float>(i % columns);
        const float row = static_cast<float>(i / columns);
        placeAlong(*children[static_cast<std::size_t>(i)], 0, left + col * (cellSize.x + spacing.x), cellSize.x, true);
        placeAlong(*children[static_cast<std::size_t>(i)], 1, top + row * (cellSize.y + spacing.y), cellSize.y, true);
    }
}

}  // namespace vantor
