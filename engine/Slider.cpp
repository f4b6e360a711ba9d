/*
 * Brings pointer positions, normalised values and arrow keys to set, which clamps, stores, updates
 * the visuals and then notifies. The range setters run set on the current value and update the
 * visuals again, because the handle's place can change while the value does not.
 */
#include "engine/Slider.h"

#include "engine/GameObject.h"
#include "engine/Image.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the engines this
// one follows round slider values.
float roundHalfEven(float v) {
    float r = std::round(v);
    // Rounding half the value and doubling it lands on an even number: 2.5 becomes 1.25, 1, then
    // 2, where std::round alone gives 3.
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
    return r;
}

}  // namespace

void Slider::awake() {
    Selectable::awake();
    updateVisuals();
}

void Slider::setMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    set(value_, true);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    if (std::isnan(v)) v = value_;
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    // The inner bounds undo a rounding past the range: between 0 and 2.7, a value of 2.7 rounds to
    // 3 and comes back to 2.
    if (wholeNumbers_) v = std::clamp(roundHalfEven(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    // A reversed range works too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    setValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_));
}

void Slider::setValueFromPoint(Vector2 canvasPoint) {
    Rect r = transform().worldRect();
    if (r.width <= 0) return;
    setNormalizedValue((canvasPoint.x - r.x) / r.width);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (Image* fill = fillImage.get()) fill->setFillAmount(t);
    if (GameObject* h = handle.get()) {
        Rect r = transform().worldRect();
        Vector3 p = h->transform().position();
        p.x = r.x + t * r.width;
        h->transform().setPosition(p);
    }
}

}  // namespace vantor

namespace vantor {

bool Slider::onMoveKey(Key key) {
    if (key != Key::Left && key != Key::Right) return false;
    // The signed range makes Right move towards max_ even when max_ is the smaller end.
    const float step = wholeNumbers_ ? 1.0f : (max_ - min_) / 20.0f;
    setValue(value_ + (key == Key::Right ? step : -step));
    return true;
}

}  // namespace vantor
