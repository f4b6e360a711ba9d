#include "services/SortItem.h"

#include <algorithm>

namespace vantor {

void SortItem::sort(std::vector<SortItem>& items, bool ascending) {
    auto before = [ascending](const SortItem& a, const SortItem& b) {
        const int order = TableValue::compare(a.item, b.item).value_or(0);
        return ascending ? order < 0 : order > 0;
    };
    // Values of one kind are totally ordered, which std::sort needs. Mixed
    // kinds (never from a checked table) make "equal" intransitive; the merge
    // sort stays within bounds whatever the comparison says.
    const bool oneKind = std::all_of(items.begin(), items.end(), [&](const SortItem& s) {
        return s.item.isComparable() && s.item.sameType(items.front().item);
    });
    if (oneKind)
        std::sort(items.begin(), items.end(), before);
    else
        std::stable_sort(items.begin(), items.end(), before);
}

}  // namespace vantor
