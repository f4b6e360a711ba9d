#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace vantor::art {

// Signed distances (negative inside) of the basic shapes the artwork is made
// of. Shapes combine with min (union), max (intersection) and max(a, -b)
// (cut-out); the result is exact enough near the edge for anti-aliasing.
struct P2 {
    float x = 0;
    float y = 0;
};

inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float sdCircle(float px, float py, float cx, float cy, float r) { return length(px - cx, py - cy) - r; }

// Box centred on (cx, cy) with half sizes (hw, hh) and corner radius r.
inline float sdRoundedBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(px - cx) - hw + r;
    const float qy = std::fabs(py - cy) - hh + r;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A line from a to b with round ends, of half width r.
inline float sdSegment(float px, float py, float ax, float ay, float bx, float by, float r) {
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float len2 = bax * bax + bay * bay;
    const float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    return length(pax - bax * h, pay - bay * h) - r;
}

// Any simple polygon (winding number for the sign).
inline float sdPolygon(float px, float py, std::span<const P2> v) {
    const std::size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = px - v[i].x, wy = py - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// The classic heart, point at (0, 0), lobes upwards to y = 1.1, in y-up units.
inline float sdHeartUp(float x, float y) {
    x = std::fabs(x);
    if (y + x > 1.0f) return length(x - 0.25f, y - 0.75f) - std::sqrt(2.0f) / 4.0f;
    const float m = 0.5f * std::max(x + y, 0.0f);
    const float a = x * x + (y - 1.0f) * (y - 1.0f);
    const float b = (x - m) * (x - m) + (y - m) * (y - m);
    return std::sqrt(std::min(a, b)) * (x - y > 0 ? 1.0f : -1.0f);
}

// A ring of radius r and half thickness t, kept to the part whose angle from
// the +x axis (y down, clockwise) lies within half of spread around centre.
inline float sdArc(float px, float py, float cx, float cy, float r, float t, float centre, float spread) {
    const float dx = px - cx, dy = py - cy;
    float a = std::atan2(dy, dx) - centre;
    const float pi = 3.14159265f;
    while (a > pi) a -= 2 * pi;
    while (a < -pi) a += 2 * pi;
    if (std::fabs(a) <= spread / 2) return std::fabs(length(dx, dy) - r) - t;
    // Past the ends: distance to the nearer round cap.
    const float e1 = centre + spread / 2, e2 = centre - spread / 2;
    const float d1 = length(px - (cx + r * std::cos(e1)), py - (cy + r * std::sin(e1)));
    const float d2 = length(px - (cx + r * std::cos(e2)), py - (cy + r * std::sin(e2)));
    return std::min(d1, d2) - t;
}

}  // namespace vantor::art
