#include "motion/RotationAnimation.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace vantor {

void RotationAnimation::onEnable() {
    if (ClockWise) startRoutine(RotateClockWise(ClockWise));
    if (AntiClockWise) startRoutine(RotateAntiClockWise(AntiClockWise));
}

void RotationAnimation::onDisable() {
    // Deactivation already stops them; disabling only the component must too,
    // or the next enable would spin the objects twice as fast.
    stopAllRoutines();
}

Routine RotationAnimation::RotateClockWise(Ptr<GameObject> obj) { return spin(obj, 1.0f); }

Routine RotationAnimation::RotateAntiClockWise(Ptr<GameObject> obj) { return spin(obj, -1.0f); }

Routine RotationAnimation::spin(Ptr<GameObject> obj, float direction) {
    for (;;) {
        GameObject* object = obj.get();
        if (!object) co_return;
        object->transform().rotate({0, 0, direction * speed * Engine::current().time().deltaTime()});
        co_await NextFrame();
    }
}

}  // namespace vantor
