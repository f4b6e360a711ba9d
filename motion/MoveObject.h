#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace vantor {

class Transform;

// Eased moves and turns of scene objects, each a routine that the caller
// starts (or awaits) and that ends when the motion is complete. Every card
// flight goes through the scene's one instance, reached through `use`.
//
// A motion steps once in the frame it starts in and once every frame after,
// so it is never shorter than one frame, and its last step puts the object
// exactly on the target. If the moved object is destroyed on the way, the
// motion ends quietly. Two motions on one object both write it every frame;
// neither cancels the other.
class MoveObject : public Component {
public:
    enum class MoveType {
        Time = 0,   // value is the duration in seconds
        Speed = 1,  // value is the speed in distance units per second
    };

    static Ptr<MoveObject> use;  // the MoveObject of the current scene

    // From startPos to endPos.
    Routine Translation(Transform& thisTransform, Vector3 startPos, Vector3 endPos, float value,
                        MoveType moveType);
    // From the position at the start of the routine to endPos.
    Routine TranslateTo(Transform& thisTransform, Vector3 endPos, float value, MoveType moveType);
    // From the position at the start of the routine by the offset endPos.
    Routine Translation(Transform& thisTransform, Vector3 endPos, float value, MoveType moveType);
    // From the rotation at the start of the routine, turned further by the
    // Euler angles degrees (x, y, z), over time seconds without easing.
    Routine Rotation(Transform& thisTransform, Vector3 degrees, float time);

    // 3t^2 - 2t^3 with t clamped to [0, 1]: zero velocity at both ends.
    static float smoothstep(float t);

protected:
    void awake() override;
};

}  // namespace vantor
