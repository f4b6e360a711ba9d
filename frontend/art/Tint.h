#pragma once

#include "engine/Color.h"

#include <algorithm>

namespace vantor::art {

// Colour arithmetic for the artwork.
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Brighter (k > 1) or darker (k < 1), alpha kept.
inline Color scaled(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

}  // namespace vantor::art
