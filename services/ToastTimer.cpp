/*
 * Starts a countdown when the component is enabled, then destroys the object carrying it.
 */
#include "services/ToastTimer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {

void ToastTimer::onEnable() { startRoutine(removeLater()); }

Routine ToastTimer::removeLater() {
    co_await WaitRealtime(seconds);
    Engine::current().destroy(&gameObject());
}

}  // namespace vantor
