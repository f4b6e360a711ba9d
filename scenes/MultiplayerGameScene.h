#pragma once

namespace vantor {

class Scene;

// The scene "MultiplayerGame". The two-device match is not built yet: for
// now it is the empty table, a notice saying so, and a way back.
//
// Object names, for tests and tools:
//   "Background" (tagged so), "Title", "NotBuiltText" (the notice),
//   "BackButton" (back to the menu through the loader), "MenuBehavior",
//   "WindowManager" with "QuitCanvas" (the back-key dialog),
//   "SoundManager", "SceneController" (the loader)
class MultiplayerGameScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
