/*
 * Turns pointer clicks into onClick calls, gated by acceptsInput.
 */
#include "engine/Button.h"

namespace vantor {

bool Button::press() {
    if (!acceptsInput()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerClick(Vector2) { press(); }

}  // namespace vantor
