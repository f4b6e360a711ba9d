/*
 * Keeps the graphic's visibility equal to the on/off value: changes go through
 * setIsOnWithoutNotify(), so listeners called from setIsOn() already find value and graphic
 * updated.
 */
#include "engine/Toggle.h"

#include "engine/Image.h"

namespace vantor {

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::onPointerClick(Vector2) {
    if (acceptsInput()) setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (Image* g = graphic.get()) g->setVisible(isOn_);
}

}  // namespace vantor
