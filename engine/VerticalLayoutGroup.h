#pragma once

#include "engine/HorizontalOrVerticalLayoutGroup.h"

namespace vantor {

// Children in one column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace vantor
