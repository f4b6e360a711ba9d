#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>

namespace vantor {

class GameObject;
class Transform;

// Behaviour attached to a GameObject. The engine calls the hooks: awake when
// the component first becomes part of an active scene object, onEnable and
// onDisable as it becomes active or inactive, start before its first update,
// update once a frame, fixedUpdate at 50 per second of scaled time, lateUpdate
// after the frame's routines, onDestroy when it or its object is destroyed.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs at once up to its
    // first wait. Refused (with a warning) while the object is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The per-frame hooks do nothing here; the first call of one tells the
    // engine that this class has none, and the frame loop stops calling it.
    virtual void update() { idleHooks_ |= kIdleUpdate; }
    virtual void fixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void lateUpdate() { idleHooks_ |= kIdleLateUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableState_ = false;  // onEnable called without a matching onDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    static constexpr std::uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t idleHooks_ = 0;
    std::int64_t registryIndex_ = -1;
    std::int64_t pendingStartIndex_ = -1;  // place in the engine's not-yet-started list
};

}  // namespace vantor
