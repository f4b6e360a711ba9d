/*
 * Computes a label's faded colour on a copy: alpha 0.5 under 0.4 gives 0.2.
 */
#include "engine/Text.h"

#include "engine/CanvasGroup.h"

#include <algorithm>

namespace vantor {

Color Text::drawColor() const {
    Color c = color;
    c.a = std::clamp(c.a * CanvasGroup::effectiveAlpha(gameObject()), 0.0f, 1.0f);
    return c;
}

}  // namespace vantor
