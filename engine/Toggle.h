#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace vantor {

class Image;

// An on/off switch: a click flips it; its graphic (the check mark) is shown
// while it is on. A new toggle is on.
class Toggle : public Selectable {
public:
    Ptr<Image> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(Vector2 canvasPoint) override;

protected:
    void awake() override;

private:
    void showGraphic();

    bool isOn_ = true;
};

}  // namespace vantor
