#pragma once

#include "engine/FrameHook.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace vantor {

class Component;

struct EngineOptions {
    std::unique_ptr<SettingsStore> settings;  // in memory when not given
    std::optional<std::uint32_t> seed;        // seeds Random when given
};

// One application instance: the loaded scene, the clock, the routines, input
// and the settings store. Everything runs on the thread that calls frame().
// The instance constructed last is Engine::current(), which game code reaches
// the way it would reach a game engine's static services.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // One frame: input, fixed steps, start, update, routines, late update,
    // end-of-frame routines, destruction, then a pending scene load.
    void frame(float dt);

    Time& time() { return time_; }
    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    SettingsStore& settings() { return *settings_; }
    void setSettings(std::unique_ptr<SettingsStore> store);

    // Scenes.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    void loadScene(std::string name);  // takes effect at the end of the frame
    const std::string& activeSceneName() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    int onSceneLoaded(std::function<void(const std::string&)> listener);
    void removeSceneLoadedListener(int id);

    // Objects.
    GameObject* addRoot(std::unique_ptr<GameObject> root);
    GameObject* instantiate(const Template& tmpl, GameObject* parent = nullptr);
    void destroy(GameObject* object);
    void destroy(Component* component);
    void dontDestroyOnLoad(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Roots in draw order (sorting order, then scene order): later is on top.
    std::vector<GameObject*> rootsInDrawOrder() const;

    // Active objects only, as a game engine's Find does. A name with '/' is a
    // path from a root.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;

    // Remembered until the scene changes (see GameObject::treeVersion), so a
    // search every frame costs a lookup, not a walk over the scene.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        const std::uint64_t version = GameObject::treeVersion();
        for (const TypeMemo& m : typeMemo_)
            if (m.type == &typeid(T) && m.includeInactive == includeInactive && m.version == version)
                return static_cast<T*>(m.hit);
        T* found = nullptr;
        for (const auto& r : roots_) {
            if (!includeInactive && !r->activeSelf()) continue;
            if ((found = r->getComponentInChildren<T>(includeInactive))) break;
        }
        rememberType(typeid(T), includeInactive, version,
                     static_cast<void*>(const_cast<std::remove_cv_t<T>*>(found)));
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots_)
            for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Hooks run in the order added; removing one during a frame is safe.
    void addFrameHook(FrameHook* hook);
    void removeFrameHook(FrameHook* hook);
    // Some hook needs frames to keep coming (a network session is running).
    bool frameHooksKeepAwake() const;
    // The hooks' input descriptors (FrameHook::inputDescriptor), for a loop
    // that waits between frames.
    std::vector<int> frameHookDescriptors() const;

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Where the program cannot end itself (a page in a browser), the request is dropped.
    void cancelQuit() { quitRequested_ = false; }

private:
    friend class GameObject;

    struct TypeMemo {
        const std::type_info* type;
        bool includeInactive;
        std::uint64_t version;
        void* hit;
    };
    void rememberType(const std::type_info& type, bool includeInactive, std::uint64_t version,
                      void* hit) const;

    void markInScene(GameObject* o, bool inScene);
    void activateTree(GameObject* o);
    void deactivateTree(GameObject* o);
    void wake(Component* c);
    void runDestroyHooks(GameObject* o);
    void runDestroyHooks(Component* c);
    void processDestroyQueue();
    void processSceneLoad();
    void runStarts();
    void runFrameHooks(void (FrameHook::*call)());
    // Whether the frame loop runs this per-frame hook of c now.
    static bool due(const Component* c, std::uint8_t idleBit);
    void compactRegistry();
    std::unique_ptr<GameObject> releaseRoot(GameObject* o);

    Time time_;
    Input input_;
    RoutineScheduler routines_{time_};
    std::unique_ptr<SettingsStore> settings_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> registry_;  // awake components, in wake order
    bool registryHasHoles_ = false;
    std::vector<Component*> pendingStart_;  // awake, not started, in wake order
    bool pendingStartHasHoles_ = false;
    std::vector<Ptr<GameObject>> destroyObjects_;
    std::vector<Ptr<Component>> destroyComponents_;
    double fixedAccumulator_ = 0;

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::optional<std::string> pendingScene_;
    std::string activeScene_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoadedListeners_;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    std::vector<FrameHook*> frameHooks_;
    mutable std::vector<TypeMemo> typeMemo_;
};

}  // namespace vantor
