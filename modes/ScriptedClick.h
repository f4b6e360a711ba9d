#pragma once

#include "engine/Vector2.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// A click a screenshot run makes by itself: "X,Y@S" is a press and release
// at canvas point (X, Y) once S seconds of game time have passed.
struct ScriptedClick {
    Vector2 point;
    double at = 0;

    // Nothing for text that is not "X,Y@S" with X in [0, 1280], Y in
    // [0, 720] and S >= 0.
    static std::optional<ScriptedClick> parse(std::string_view text);
};

}  // namespace vantor
