/*
 * Derives world values from local ones by climbing the parent chain on each call. Nothing is
 * cached, so a moved parent shows at once.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace vantor {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition;
    return p->position() + p->rotation() * localPosition.scaled(p->lossyScale());
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    if (!p) {
        localPosition = world;
        return;
    }
    // Undoes position() in reverse order: subtract, unrotate, unscale. With an unrotated parent at
    // x 100 and scale 2, world 140 gives local 20. An axis on which the parent's scale is 0 gets
    // 0.
    Vector3 rel = p->rotation().conjugate() * (world - p->position());
    localPosition = rel.divided(p->lossyScale());
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().conjugate() * world).normalized() : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().scaled(localScale) : localScale;
}

void Transform::rotate(Vector3 eulerDegrees) {
    localRotation = (localRotation * Quaternion::euler(eulerDegrees)).normalized();
}

Rect Transform::worldRect() const {
    Vector3 c = position();
    Vector3 s = lossyScale();
    float w = size.x * s.x;
    float h = size.y * s.y;
    // A mirrored object has a negative scale; its rectangle keeps a positive size about the same
    // centre.
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace vantor
