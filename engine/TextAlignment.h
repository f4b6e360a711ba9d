#pragma once

namespace vantor {

// Where something sits inside a rectangle: a text inside its label, or the
// children inside a layout group.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 for left, 0.5 for centre, 1 for right.
constexpr float horizontalFraction(TextAlignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}

// 0 for upper, 0.5 for middle, 1 for lower (the canvas's y grows downwards).
constexpr float verticalFraction(TextAlignment a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace vantor
