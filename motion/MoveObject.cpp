/*
 * Moves and turns objects over several frames through coroutines. The public methods wrap the
 * object in a Ptr and hand it to a file-local routine. That routine turns the duration or speed
 * into a rate of progress per second, then adds frame time times rate to t until t reaches 1.
 * Positions are eased with smoothstep, while rotations use t directly. The routines keep their
 * state in their own frames, so several can run at once; only the `use` pointer is shared.
 */
#include "motion/MoveObject.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vantor {

Ptr<MoveObject> MoveObject::use;

namespace {

// Exists for its initializer, which registers the callback that clears `use`.
const bool registered = StaticRegistry::add([] { MoveObject::use = nullptr; });

// A rate this large means "done in the first step"; it also avoids 0 * inf
// when that step has no frame time yet.
constexpr double kInstant = std::numeric_limits<double>::infinity();

// Returns the share of the whole motion covered per second. A duration of 2 gives 0.5, and so does
// a speed of 5 over a distance of 10. Unusable values give kInstant, so a motion still ends on its
// target.
double translationRate(Vector3 startPos, Vector3 endPos, float value, MoveObject::MoveType moveType) {
    switch (moveType) {
        case MoveObject::MoveType::Time:
            // NaN fails the comparison and infinity fails isfinite, so both get the warning below.
            // A duration of exactly 0 is a valid request for an instant move and stays silent.
            if (value > 0 && std::isfinite(value)) return 1.0 / value;
            if (value != 0)
                Log::warning("MoveObject.Translation: duration " + std::to_string(value) +
                             " is not usable; the object is put on its end position at once");
            return kInstant;
        case MoveObject::MoveType::Speed: {
            const double distance = Vector3::distance(startPos, endPos);
            // Tested before the division, since start and end may coincide.
            if (distance == 0) return kInstant;
            if (value > 0 && !std::isnan(value)) return static_cast<double>(value) / distance;
            Log::warning("MoveObject.Translation: speed " + std::to_string(value) +
                         " is not positive; the object is put on its end position at once");
            return kInstant;
        }
    }
    Log::warning("MoveObject.Translation: unknown move type " +
                 std::to_string(static_cast<int>(moveType)) +
                 "; the object is put on its end position at once");
    return kInstant;
}

// With rate 0.5 and a frame of 0.1 s, t grows by 0.05, so the motion takes about 20 steps. An
// infinite rate jumps straight to 1 without reading the frame time.
double advance(double t, double rate) {
    if (std::isinf(rate)) return 1.0;
    return t + static_cast<double>(Engine::current().time().deltaTime()) * rate;
}

// The routines hold the moved object weakly: a card may be destroyed while it
// flies, and the motion then simply stops.
Routine translate(Ptr<GameObject> target, Vector3 startPos, Vector3 endPos, float value,
                  MoveObject::MoveType moveType) {
    const double rate = translationRate(startPos, endPos, value, moveType);
    double t = 0;
    for (;;) {
        // Fetched again on every pass, because the object may have been destroyed while the
        // routine was suspended in NextFrame. A raw pointer kept from the last frame could dangle.
        GameObject* object = target.get();
        if (!object) co_return;
        t = advance(t, rate);
        // The last step lands exactly on endPos, not on a rounded lerp.
        const Vector3 p = t >= 1 ? endPos
                                 : Vector3::lerp(startPos, endPos,
                                                 MoveObject::smoothstep(static_cast<float>(t)));
        object->transform().setPosition(p);
        // The wait comes before the end test, so a caller awaiting this routine resumes in the
        // frame after the object reached endPos.
        co_await NextFrame();
        if (t >= 1) co_return;
    }
}

Routine translateTo(Ptr<GameObject> target, Vector3 endPos, float value, MoveObject::MoveType moveType) {
    GameObject* object = target.get();
    if (!object) co_return;
    co_await translate(target, object->transform().position(), endPos, value, moveType);
}

// The start is read once, so the target stays fixed even if something else moves the object
// meanwhile. From (1, 0, 0), an offset of (2, 0, 0) ends at (3, 0, 0).
Routine translateBy(Ptr<GameObject> target, Vector3 offset, float value, MoveObject::MoveType moveType) {
    GameObject* object = target.get();
    if (!object) co_return;
    const Vector3 startPos = object->transform().position();
    co_await translate(target, startPos, startPos + offset, value, moveType);
}

Routine rotate(Ptr<GameObject> target, Vector3 degrees, float time) {
    GameObject* object = target.get();
    if (!object) co_return;
    const Quaternion start = object->transform().rotation();
    // A quaternion holds an orientation, not a number of turns: 450 degrees about one axis ends at
    // the same rotation as 90. Normalizing removes the rounding error of the product.
    const Quaternion end = (start * Quaternion::euler(degrees)).normalized();
    double rate = kInstant;
    if (time > 0 && std::isfinite(time))
        rate = 1.0 / time;
    else if (time != 0)
        Log::warning("MoveObject.Rotation: duration " + std::to_string(time) +
                     " is not usable; the object is turned to its end rotation at once");
    double t = 0;
    for (;;) {
        object = target.get();
        if (!object) co_return;
        t = advance(t, rate);
        object->transform().setRotation(t >= 1 ? end : Quaternion::slerp(start, end, static_cast<float>(t)));
        co_await NextFrame();
        if (t >= 1) co_return;
    }
}

}  // namespace

void MoveObject::awake() {
    // The first instance keeps `use`. A later one only logs and stays unregistered, while a
    // repeated call on the same instance passes.
    if (use && use.get() != this) {
        Log::warning("Only one instance of the MoveObject script in a scene is allowed");
        return;
    }
    use = this;
}

// Clamping keeps overshoot out: t = 0.25 gives 0.15625, 0.5 gives 0.5, and anything above 1 gives
// 1.
float MoveObject::smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Not a coroutine itself: the Transform reference is used up right here, and the routine carries
// only the Ptr and plain values. It therefore stays valid if the Transform goes away later.
Routine MoveObject::Translation(Transform& thisTransform, Vector3 startPos, Vector3 endPos, float value,
                                MoveType moveType) {
    return translate(&thisTransform.gameObject(), startPos, endPos, value, moveType);
}

Routine MoveObject::TranslateTo(Transform& thisTransform, Vector3 endPos, float value, MoveType moveType) {
    return translateTo(&thisTransform.gameObject(), endPos, value, moveType);
}

// Here endPos is an offset from the position at the start, unlike in the overload that takes
// startPos.
Routine MoveObject::Translation(Transform& thisTransform, Vector3 endPos, float value, MoveType moveType) {
    return translateBy(&thisTransform.gameObject(), endPos, value, moveType);
}

Routine MoveObject::Rotation(Transform& thisTransform, Vector3 degrees, float time) {
    return rotate(&thisTransform.gameObject(), degrees, time);
}

}  // namespace vantor
