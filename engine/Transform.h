#pragma once

#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace vantor {

class GameObject;

// Position, rotation and scale relative to the parent object, plus the size of
// the object's UI rectangle. Positions are canvas pixels (x right, y down) and
// name the centre of the rectangle.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition = {};
    Quaternion localRotation = {};
    Vector3 localScale = Vector3::one();
    Vector2 size = {};  // width and height of the UI rectangle, unscaled

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vector3 lossyScale() const;

    void rotate(Vector3 eulerDegrees);

    // The object's rectangle on the canvas, scaled, ignoring rotation.
    Rect worldRect() const;

private:
    GameObject& owner_;
};

}  // namespace vantor
