#pragma once

#include <functional>

namespace vantor {

// Process-wide fields of the game register how to reset themselves; starting
// an application instance (constructing an Engine) resets them all, so every
// test starts from the initial values.
class StaticRegistry {
public:
    // Returns true so it can initialise a static flag at namespace scope.
    static bool add(std::function<void()> reset);
    static void resetAll();
};

}  // namespace vantor
