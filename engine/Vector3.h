/*
 * A three-float value type for positions and scales; its arithmetic returns new vectors, except
 * +=, which changes the left operand.
 */
#pragma once

#include <cmath>
#include <ostream>

namespace vantor {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    // Compares components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vector3&) const = default;

    // Component-wise product, used for scales.
    constexpr Vector3 scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    // Undoes scaled(), except that a zero divisor gives 0 on its axis instead of infinity or NaN:
    // (6, 4, 5) divided by (2, 0, 1) is (3, 0, 5).
    constexpr Vector3 divided(Vector3 o) const {
        return {o.x != 0 ? x / o.x : 0, o.y != 0 ? y / o.y : 0, o.z != 0 ? z / o.z : 0};
    }
    float length() const { return std::sqrt(x * x + y * y + z * z); }

    static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace vantor
