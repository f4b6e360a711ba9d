#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace vantor {

class GameObject;
class Image;

// A value between minValue and maxValue picked along the slider's width, left
// to right. Every way of setting the value clamps it to the range (and rounds
// it, halves to even, when wholeNumbers is set) and raises onValueChanged
// only when the stored value changes; changing the range re-applies it.
class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    // Optional visuals kept in step with the value: a filled image whose fill
    // amount is the normalised value, and a handle moved along the width.
    Ptr<Image> fillImage;
    Ptr<GameObject> handle;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);

    // 0 at minValue, 1 at maxValue (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // The value under a pointer at this canvas point (only x counts).
    void setValueFromPoint(Vector2 canvasPoint);

    void onPointerDown(Vector2 canvasPoint) override { setValueFromPoint(canvasPoint); }
    void onDrag(Vector2 canvasPoint) override { setValueFromPoint(canvasPoint); }
    // The press and the drag have already set the value; setting it again on
    // release would report a refused value twice.
    void onPointerClick(Vector2) override {}
    bool handlesDrag() const override { return true; }
    // Left and Right step the value: by 1 for whole numbers, else by a
    // twentieth of the range.
    bool onMoveKey(Key key) override;
    void onSubmit() override {}

protected:
    void awake() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace vantor
