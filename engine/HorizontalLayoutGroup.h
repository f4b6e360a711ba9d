#pragma once

#include "engine/HorizontalOrVerticalLayoutGroup.h"

namespace vantor {

// Children in one row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace vantor
