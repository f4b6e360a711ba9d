#pragma once

#include "services/TableValue.h"

#include <vector>

namespace vantor {

// A table's work entry for sorting: a row index and that row's value in the
// column being sorted by. Sorting these and then placing the rows by index
// leaves the data itself untouched, so the data order can always come back.
class SortItem {
public:
    int index = 0;
    TableValue item;

    // Sorts by item, ascending or descending. A pair that cannot be ordered
    // counts as equal. Not stable: rows with equal values may come in any
    // order.
    static void sort(std::vector<SortItem>& items, bool ascending);
};

}  // namespace vantor
