#pragma once

namespace vantor {

// Padding inside a rectangle, in canvas pixels.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace vantor
