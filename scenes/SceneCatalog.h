#pragma once

#include <string>

namespace vantor {

class Engine;

// Registers every scene of the game with an engine. The window and the
// headless simulator boot the same catalogue.
class SceneCatalog {
public:
    static void registerAll(Engine& engine);
    // The scene a fresh start opens.
    static const char* homeScene();
    // Loads the scene a start opens. The table opened on its own has had no
    // setup scene to draw who calls trump, so the caller is drawn here, as
    // for the first game after the menu.
    static void openAtStart(Engine& engine, const std::string& scene);
};

}  // namespace vantor
