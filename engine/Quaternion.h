/*
 * Builds, combines, applies and blends 3D rotations. angleAxis turns degrees into a quaternion,
 * euler chains three of those, and the two operator* overloads compose rotations or turn a vector.
 * The constructors and operators do not normalize, so unit length is up to the caller, and
 * normalized() restores it after drift.
 */
#pragma once

#include "engine/Vector3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

// Unit quaternion for object rotations. Euler angles are in degrees and are
// applied z, then x, then y, the usual order of game engines.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }

    static Quaternion angleAxis(float degrees, Vector3 axis) {
        float len = axis.length();
        // A zero axis has no direction, and dividing by its length would give NaN.
        if (len == 0) return identity();
        axis = axis / len;
        // Half the angle in radians, hence 360: 90 degrees about z gives pi/4 and the result (0,
        // 0, 0.707, 0.707).
        float half = degrees * std::numbers::pi_v<float> / 360.0f;
        float s = std::sin(half);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }

    static Quaternion euler(Vector3 degrees) {
        return angleAxis(degrees.y, {0, 1, 0}) * angleAxis(degrees.x, {1, 0, 0}) *
               angleAxis(degrees.z, {0, 0, 1});
    }

    // (a * b) * v turns v by b first, then by a, so swapping factors changes the result.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    Vector3 operator*(Vector3 v) const {
        // v' = q v q*, expanded.
        Vector3 u{x, y, z};
        float s = w;
        auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        auto cross = [](Vector3 a, Vector3 b) {
            return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        // For (1, 0, 0) and 90 degrees about z the first two terms vanish and the cross term gives
        // (0, 1, 0).
        return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
    }

    // Equals the inverse rotation only at unit length.
    constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }

    static float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    Quaternion normalized() const {
        float n = std::sqrt(dot(*this, *this));
        if (n == 0) return identity();
        return {x / n, y / n, z / n, w / n};
    }

    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion slerp(Quaternion a, Quaternion b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        float d = dot(a, b);
        if (d < 0) {
            // q and -q are the same rotation, so flipping one picks the shorter arc.
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Near-equal inputs make sin(theta) approach 0 in the divisions below, so they are blended
        // linearly instead.
        if (d > 0.9995f) {
            Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                         a.w + (b.w - a.w) * t};
            return r.normalized();
        }
        float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
        float sa = std::sin((1 - t) * theta) / std::sin(theta);
        float sb = std::sin(t * theta) / std::sin(theta);
        return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                          a.w * sa + b.w * sb}
            .normalized();
    }

    // Angle in degrees between two rotations.
    static float angle(const Quaternion& a, const Quaternion& b) {
        // fabs treats q and -q as equal; min keeps rounding from pushing acos into NaN.
        float d = std::min(std::fabs(dot(a, b)), 1.0f);
        return 2.0f * std::acos(d) * 180.0f / std::numbers::pi_v<float>;
    }

    // Rotation about z in degrees, the only angle a 2D front end draws.
    float zDegrees() const {
        float siny = 2.0f * (w * z + x * y);
        float cosy = 1.0f - 2.0f * (y * y + z * z);
        // The result lies in [-180, 180], so a 270 degree turn reads as -90.
        return std::atan2(siny, cosy) * 180.0f / std::numbers::pi_v<float>;
    }
};

}  // namespace vantor
