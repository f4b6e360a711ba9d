#include "engine/Image.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Selectable.h"

#include <algorithm>
#include <cmath>

namespace vantor {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Color Image::drawColor() const {
    Color c = color;
    // The control may sit on this object or on an ancestor (a toggle's
    // background is often a child of the toggle).
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const Selectable* s : o->getComponents<Selectable>()) {
            if (s->targetGraphic.get() != this) continue;
            Color t = s->currentColor();
            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
            o = nullptr;
            break;
        }
        if (!o) break;
    }
    c.a *= CanvasGroup::effectiveAlpha(gameObject());
    c.r = std::clamp(c.r, 0.0f, 1.0f);
    c.g = std::clamp(c.g, 0.0f, 1.0f);
    c.b = std::clamp(c.b, 0.0f, 1.0f);
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    return c;
}

}  // namespace vantor
