#pragma once

namespace vantor {

class Engine;

// Registers every scene of the game with an engine. The window and the
// headless simulator boot the same catalogue.
class SceneCatalog {
public:
    static void registerAll(Engine& engine);
    // The scene a fresh start opens.
    static const char* homeScene();
};

}  // namespace vantor
