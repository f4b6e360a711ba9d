#pragma once

#include "engine/Component.h"

namespace vantor {

// Overrides the sizes a layout group gives its object. -1 leaves a value
// unset. With ignoreLayout the group skips the object entirely.
class LayoutElement : public Component {
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    bool ignoreLayout = false;
};

}  // namespace vantor
