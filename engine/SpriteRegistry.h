#pragma once

#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace vantor {

// Every named picture of the process, one shared Sprite per name. Game code
// asks for pictures by name before any pixels exist; the front end later
// fills the same Sprite objects in, so whatever already holds them draws the
// new pixels. Pictures are content, not state, so an Engine start keeps them.
class SpriteRegistry {
public:
    // The sprite of that name, created empty on first use.
    static SpritePtr get(const std::string& name);
    // All sprites asked for so far, in name order.
    static std::vector<SpritePtr> all();
    // The sprites nothing outside the registry holds (no scene shows or
    // keeps them), in name order.
    static std::vector<SpritePtr> unheld();

    SpriteRegistry() = delete;
};

}  // namespace vantor
