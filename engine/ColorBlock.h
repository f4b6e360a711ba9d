#pragma once

#include "engine/Color.h"

namespace vantor {

// The tints a selectable control gives its target graphic in each state.
// The front end multiplies the graphic's own colour by the current tint and
// may fade between tints over fadeDuration seconds.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::rgb(245, 245, 245);
    Color pressedColor = Color::rgb(200, 200, 200);
    Color selectedColor = Color::rgb(245, 245, 245);
    Color disabledColor = Color::rgb(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    bool operator==(const ColorBlock&) const = default;
};

}  // namespace vantor
