/*
 * Moves the app from one scene to the next and retries saving while it is paused. A request
 * reaches the surviving loader through the static instance, and its routine asks the engine for
 * the scene, then waits frame by frame on isLoding. The engine's scene-loaded callback clears that
 * flag and repaints the tagged images, so routine and callback meet only there, and the flag must
 * be true before the routine starts.
 */
#include "shell/SceneController.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "engine/StaticRegistry.h"
#include "platform/ScreenAwake.h"
#include "cards/UserPrefs.h"
#include "services/Toast.h"

#include <exception>
#include <stdexcept>

namespace vantor {

Ptr<SceneController> SceneController::instance;

namespace {
const bool g_resetRegistered = StaticRegistry::add([] { SceneController::instance = nullptr; });
}  // namespace

std::vector<SpritePtr> SceneController::builtInBackgrounds() {
    std::vector<SpritePtr> out;
    for (int i = 0; i < kBuiltInBackgrounds; ++i)
        out.push_back(SpriteRegistry::get("background/" + std::to_string(i)));
    return out;
}

void SceneController::awake() {
    Engine& engine = Engine::current();
    if (instance && instance.get() != this) {
        // The loader of an earlier scene is already there: this one goes, and
        // nothing of it (its loading screen included) is ever shown.
        gameObject().setActive(false);
        engine.destroy(&gameObject());
        // engine_ and listenerId_ keep their defaults here, so update() and onDestroy() do nothing
        // for the duplicate, and instance still points at the first loader.
        return;
    }
    instance = this;
    engine_ = &engine;
    ScreenAwake::setKeepOn(true);
    engine.dontDestroyOnLoad(&gameObject());
    showLoadingScreen(false);
    listenerId_ = engine.onSceneLoaded([self = Ptr<SceneController>(this)](const std::string&) {
        if (self) self->onSceneLoaded();
    });
}

void SceneController::update() {
    if (!engine_) return;
    SettingsStore& settings = engine_->settings();
    if (!settings.savingPaused()) {
        savingNoticeShown_ = false;
        return;
    }
    settings.save();  // writes the session back once the disk answers
    // A session that never read its stored values is not saved later
    // either; the menu says so instead of this promise.
    if (settings.savingPaused() && !savingNoticeShown_ && !settings.storedValuesUnread()) {
        // The pause is asked about again after save(), since that try may have ended it. An outage
        // over frames 10 to 50 toasts once at 10; frame 51 clears the flag and a later outage
        // toasts again.
        savingNoticeShown_ = true;
        Toast::ShowToast(kSavingPausedText, Toast::BOTTOM, Toast::LONG);
    }
}

void SceneController::onDestroy() {
    if (engine_ && listenerId_) engine_->removeSceneLoadedListener(listenerId_);
    listenerId_ = 0;
    if (instance == this) instance = nullptr;
}

void SceneController::LoadLevel(const std::string& name) {
    // Set first: set after the start, it could overwrite the false left by an unknown name, and
    // stay true with no load under way.
    isLoding = true;
    startRoutine(LoadLevelWithName(name));
}

void SceneController::open(const std::string& scene, const std::string& who) {
    if (SceneController* loader = instance.get()) {
        loader->LoadLevel(scene);
        return;
    }
    Log::warning(who + ": no scene loader; loading \"" + scene + "\" directly");
    Engine::current().loadScene(scene);
}

// By value, so the coroutine keeps its own copy and does not depend on the caller's string.
Routine SceneController::LoadLevelWithName(std::string levelName) {
    Engine& engine = Engine::current();
    if (!engine.hasScene(levelName)) {
        Log::error("SceneController: no scene named '" + levelName + "'; staying on '" +
                   engine.activeSceneName() + "'");
        isLoding = false;
        co_return;
    }
    showLoadingScreen(true);
    engine.loadScene(levelName);
    co_await NextFrame();
    while (isLoding) co_await NextFrame();
    showLoadingScreen(false);
}

void SceneController::onSceneLoaded() {
    isLoding = false;
    paintBackgrounds();
}

void SceneController::paintBackgrounds() {
    try {
        const std::int32_t index = UserPrefs::Background();
        // With six pictures 0 to 5 pass; -1 or 6 throws to the handler below, as does every index
        // when the list is empty.
        if (index < 0 || static_cast<std::size_t>(index) >= BackgroundSprite.size())
            throw std::out_of_range("background " + std::to_string(index) + " is not one of the " +
                                    std::to_string(BackgroundSprite.size()) + " pictures");
        const SpritePtr& picture = BackgroundSprite[static_cast<std::size_t>(index)];
        for (GameObject* object : Engine::current().findGameObjectsWithTag(BackTag))
            if (auto* image = object->getComponent<Image>()) image->sprite = picture;
    } catch (const std::exception& e) {
        // The scene's own pictures stay.
        Log::error(std::string("Exception :") + e.what());
    }
}

void SceneController::showLoadingScreen(bool shown) {
    if (loadingScreen) loadingScreen->setActive(shown);
}

}  // namespace vantor
