#pragma once

#include "engine/Component.h"

namespace vantor {

// Sizes a column (an object with a VerticalLayoutGroup) to the height of its
// children, keeping its top edge where it is, so a scroll view around it can
// reach the last row. Never shorter than minHeight.
class ContentHeightFitter : public Component {
public:
    float minHeight = 0;

    void fit();

protected:
    void lateUpdate() override { fit(); }
};

}  // namespace vantor
