/*
 * Keeps a component's enabled flag in step with its enable and disable hooks, and hands routine
 * requests to the running engine.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace vantor {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake only the flag changes; Engine::wake reads it later and calls onEnable then.
    if (!owner_ || !owner_->inScene() || !awoken_) return;
    if (enabled && owner_->activeInHierarchy() && !enableState_) {
        // Set before the hook runs, so a setEnabled(false) inside onEnable still gets its matching
        // onDisable.
        enableState_ = true;
        onEnable();
    } else if (!enabled && enableState_) {
        enableState_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && owner_ && owner_->inScene() &&
           owner_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_ || !owner_->inScene() || !owner_->activeInHierarchy() || destroyed_) {
        Log::warning("Routine couldn't be started because the game object '" +
                     (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    return Engine::current().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    // Stopping without an engine does nothing, whereas startRoutine needs a running one.
    if (auto* e = Engine::currentOrNull()) e->routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (auto* e = Engine::currentOrNull()) e->routines().stopAll(this);
}

}  // namespace vantor
