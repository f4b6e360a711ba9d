#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace vantor {

// Keeps one or two decorative objects spinning while it is active.
class RotationAnimation : public Component {
public:
    Ptr<GameObject> ClockWise;      // turned about the forward axis
    Ptr<GameObject> AntiClockWise;  // turned about the back axis
    float speed = 50;               // degrees per second

    // Endless: each frame obj turns by speed x frame time degrees. They end
    // when obj is destroyed, and stop while this object is inactive.
    Routine RotateClockWise(Ptr<GameObject> obj);
    Routine RotateAntiClockWise(Ptr<GameObject> obj);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Routine spin(Ptr<GameObject> obj, float direction);
};

}  // namespace vantor
