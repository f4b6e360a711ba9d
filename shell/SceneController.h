#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace vantor {

class Engine;

// The one scene loader of the app. Every scene carries one; the first that
// wakes stays for the whole run (it survives every scene change) and any
// later one removes itself at once. It keeps the screen on, shows the
// loading screen while a scene loads, and on every scene-loaded notice gives
// each object tagged "Background" the chosen table background. While the
// settings cannot reach the disk it asks the store to try again each frame
// (the store paces the tries) and tells the player once per outage; a
// session that could not read its stored values at all is told so by the
// menu (StoredDataNotice) instead.
class SceneController : public Component {
public:
    static constexpr const char* MAINMENU = "Menu";
    static constexpr const char* OFFLINEGAME = "CustomeTable";
    static constexpr const char* SETUPGAME = "SetupGame";
    static constexpr const char* SCOREBOARD = "Scorecard";
    static constexpr const char* MULTIGAME = "MultiplayerGame";
    static constexpr const char* SLIDESHOW = "SlideShow";
    static constexpr const char* CUSTOMETABLE = "CustomeTable";
    static constexpr const char* BackTag = "Background";

    // The loader object's own tag, by which the slide viewer finds it.
    static constexpr const char* kTag = "SceneController";
    // Above every panel of a scene, below the toasts.
    static constexpr int kSortingOrder = 20000;
    static constexpr const char* kSavingPausedText =
        "Your progress can't be saved right now. It is kept and saved as soon as it can be.";

    static Ptr<SceneController> instance;

    Ptr<GameObject> loadingScreen;
    std::vector<SpritePtr> BackgroundSprite;  // indexed by UserPrefs::Background()
    bool isLoding = false;  // a load was asked for and its scene has not arrived yet

    // The game's own table backgrounds, "background/0" .. "background/5".
    static constexpr int kBuiltInBackgrounds = 6;
    static std::vector<SpritePtr> builtInBackgrounds();

    // Loads a scene behind the loading screen.
    void LoadLevel(const std::string& name);
    // LoadLevel on the scene's loader; without one (a scene built alone, in a
    // test) the scene is loaded directly and who says so in the log.
    static void open(const std::string& scene, const std::string& who);
    // The routine doing it: shows the loading screen, asks for the scene and
    // hides the screen once the scene-loaded notice has cleared isLoding.
    // Callers that start it themselves set isLoding first. A scene that is
    // not registered is logged and the current one stays, without a screen.
    Routine LoadLevelWithName(std::string levelName);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void onSceneLoaded();
    void paintBackgrounds();
    void showLoadingScreen(bool shown);

    Engine* engine_ = nullptr;
    int listenerId_ = 0;
    bool savingNoticeShown_ = false;
};

}  // namespace vantor
