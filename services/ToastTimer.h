#pragma once

#include "engine/Component.h"
#include "services/Toast.h"

namespace vantor {

// Sits on a toast's copy and destroys it after its time. It waits in real
// time, so a message still goes away while the game is paused by a time
// scale of 0.
class ToastTimer : public Component {
public:
    ToastTimer() = default;
    // The time is fixed when the timer is made: it starts counting as soon as
    // the copy is on screen.
    explicit ToastTimer(float seconds_, Toast::POSITION position_ = Toast::BOTTOM, int slot_ = 0)
        : seconds(seconds_), position(position_), slot(slot_) {}

    float seconds = 2;
    // Which stack the copy belongs to and its place in it (0 is at the edge).
    Toast::POSITION position = Toast::BOTTOM;
    int slot = 0;

protected:
    void onEnable() override;

private:
    Routine removeLater();
};

}  // namespace vantor
