/*
 * Runs one application instance: the object trees, their component hooks and the frame loop around
 * them. addRoot puts a tree into the scene and wakes its components, which enter a registry and a
 * list of pending starts that frame() walks by index. Hooks may ask for destruction or a scene
 * load at any point, but both are carried out near the end of the frame. A destroyed component
 * leaves a null slot, and the lists are closed up and renumbered later, because each component
 * stores its own index in them. Roots own their trees, while the registry and start list hold raw
 * pointers.
 */
#include "engine/Engine.h"

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/MemorySettingsStore.h"
#include "engine/Random.h"
#include "engine/StaticRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace vantor {

namespace {
// Not owned. The newest Engine takes it over, and a destructor clears it only if it still points
// to that same Engine.
Engine* g_current = nullptr;

// A failing hook is logged and the frame goes on: one broken component must
// not take the whole game down.
template <class F>
void guarded(Component* c, const char* hook, F&& call) {
    // The handlers read the name of c's owner, so c and its object must still exist when the hook
    // throws. This is one reason destruction is queued.
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string("Exception :") + e.what() + " (in " + hook + " of '" +
                   c->gameObject().name() + "')");
    } catch (...) {
        Log::error(std::string("Exception :unknown error (in ") + hook + " of '" +
                   c->gameObject().name() + "')");
    }
}
}  // namespace

Engine::Engine(EngineOptions options) : settings_(std::move(options.settings)) {
    // settings() dereferences the store without a check, so there must be one from here on.
    if (!settings_) settings_ = std::make_unique<MemorySettingsStore>();
    if (options.seed) Random::seed(*options.seed);
    // Set before the reset, so code that runs during resetAll already gets this engine from
    // current().
    g_current = this;
    StaticRegistry::resetAll();
}

Engine::~Engine() {
    tearingDown_ = true;
    // Quitting: every object gets its disable and destroy hooks, newest first.
    // Walk a snapshot: a hook may still add roots.
    std::vector<GameObject*> quitting;
    for (const auto& r : roots_) quitting.push_back(r.get());
    // Only the roots go in reverse. Inside each tree the components come first and then the
    // children, both front to back.
    for (auto it = quitting.rbegin(); it != quitting.rend(); ++it) runDestroyHooks(*it);
    // The hooks above still clear their slots through stored indexes, so both lists must stay
    // intact until they are done. They are emptied before roots_ frees the components they point
    // to.
    registry_.clear();
    pendingStart_.clear();
    roots_.clear();
    GameObject::noteTreeChanged();
    if (g_current == this) g_current = nullptr;
}

// Throws when no engine exists; code that may run outside an engine's lifetime uses currentOrNull
// instead.
Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no Engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::setSettings(std::unique_ptr<SettingsStore> store) {
    // A null store is ignored and the old one kept, so settings() stays valid.
    if (store) settings_ = std::move(store);
}

// ---- frame ---------------------------------------------------------------

inline bool Engine::due(const Component* c, std::uint8_t idleBit) {
    // The slot may be null after a destruction, and a component woken since the last runStarts is
    // not started yet and has to wait. The idle bit is set by the empty base hook, so a class
    // without an override is called once and then skipped. An override that calls the base version
    // sets the bit too and gets no further calls.
    return c && !(c->idleHooks_ & idleBit) && c->started_ && c->enabled_ && !c->destroyed_ &&
           c->owner_->inScene() && c->owner_->activeInHierarchy();
}

void Engine::frame(float dt) {
    time_.advance(dt);
    input_.beginFrame();
    // A store that lost its disk tries it again here, when its pause is over.
    settings_->save();
    // Keys reach the user interface (the back key the topmost panel) before
    // any component looks at them.
    EventSystem::processKeys(*this);
    runFrameHooks(&FrameHook::beforeUpdate);

    runStarts();
    // Whole fixed steps are taken out of the saved time and the rest is carried over. With steps
    // of 0.02, a scaled delta of 0.05 runs two steps and leaves 0.01 for the next frame. The small
    // tolerance lets a step run when rounding leaves the sum just short of it.
    fixedAccumulator_ += time_.deltaTime();
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        // The count is taken up front, so components woken by these hooks wait. Indexes are used
        // because waking one appends to the registry and may move its storage.
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            if (due(c, Component::kIdleFixedUpdate)) guarded(c, "fixedUpdate", [c] { c->fixedUpdate(); });
        }
    }

    // Catches components woken during the fixed steps, so that their start still comes before
    // their first update.
    runStarts();
    {
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            if (due(c, Component::kIdleUpdate)) guarded(c, "update", [c] { c->update(); });
        }
    }

    routines_.step();

    {
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            if (due(c, Component::kIdleLateUpdate)) guarded(c, "lateUpdate", [c] { c->lateUpdate(); });
        }
    }

    // Runs ahead of the destroy queue, so these routines can still use objects that were marked
    // for destruction in this frame.
    routines_.endOfFrame();
    processDestroyQueue();
    runFrameHooks(&FrameHook::afterFrame);
    processSceneLoad();
    // Comes after the destroy queue and the scene load because both can leave null slots, and no
    // loop is walking the registry by now.
    compactRegistry();
    input_.endFrame();
}

// A null or already added hook is ignored, so no hook runs twice in a pass. The engine does not
// own hooks; remove one before it is destroyed.
void Engine::addFrameHook(FrameHook* hook) {
    if (!hook || std::find(frameHooks_.begin(), frameHooks_.end(), hook) != frameHooks_.end()) return;
    frameHooks_.push_back(hook);
}

void Engine::removeFrameHook(FrameHook* hook) {
    // Cleared, not erased: a hook may remove itself (or another) while the
    // hooks are being run.
    std::replace(frameHooks_.begin(), frameHooks_.end(), hook, static_cast<FrameHook*>(nullptr));
}

std::vector<int> Engine::frameHookDescriptors() const {
    std::vector<int> descriptors;
    // Removed hooks stay as null until the next pass, and a negative descriptor means the hook has
    // none to wait on.
    for (FrameHook* hook : frameHooks_)
        if (hook && hook->inputDescriptor() >= 0) descriptors.push_back(hook->inputDescriptor());
    return descriptors;
}

bool Engine::frameHooksKeepAwake() const {
    return std::any_of(frameHooks_.begin(), frameHooks_.end(), [](FrameHook* h) { return h && h->keepsLoopAwake(); });
}

void Engine::runFrameHooks(void (FrameHook::*call)()) {
    // The size is read again each time, so a hook added by another hook still runs in this pass.
    for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
        FrameHook* hook = frameHooks_[i];
        if (!hook) continue;
        try {
            (hook->*call)();
        } catch (const std::exception& e) {
            Log::error(std::string("Exception :") + e.what() + " (in a frame hook)");
        }
    }
    // The null slots are erased only now, when no index into the list is in use.
    frameHooks_.erase(std::remove(frameHooks_.begin(), frameHooks_.end(), nullptr), frameHooks_.end());
}

void Engine::runStarts() {
    // Only components that have not started are looked at, in wake order;
    // start() may wake further components, and they start in the same pass.
    bool started = false;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component that is inactive or disabled stays in the list and is tried again in later
        // passes.
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            // All bookkeeping is done before the call, since start() may wake others and so move
            // the list's storage. A start() that throws is not tried again.
            c->started_ = true;
            pendingStart_[i] = nullptr;
            c->pendingStartIndex_ = -1;
            started = true;
            guarded(c, "start", [c] { c->start(); });
        }
    }
    // Closes the gaps and renumbers, as runDestroyHooks finds a slot by its stored index. With A,
    // B and C pending and B disabled, A and C start and B moves from index 1 to 0.
    if (started || pendingStartHasHoles_) {
        std::erase(pendingStart_, nullptr);
        for (std::size_t i = 0; i < pendingStart_.size(); ++i)
            pendingStart_[i]->pendingStartIndex_ = static_cast<std::int64_t>(i);
        pendingStartHasHoles_ = false;
    }
}

void Engine::compactRegistry() {
    if (!registryHasHoles_) return;
    registry_.erase(std::remove(registry_.begin(), registry_.end(), nullptr), registry_.end());
    // The stored indexes must match the new positions, or runDestroyHooks would not find the slot
    // to clear and a pointer to a freed component would remain.
    for (std::size_t i = 0; i < registry_.size(); ++i)
        registry_[i]->registryIndex_ = static_cast<std::int64_t>(i);
    registryHasHoles_ = false;
}

// ---- scenes --------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// The last call before the end of the frame wins. The name is not checked until processSceneLoad,
// which logs an unknown one and keeps the present scene.
void Engine::loadScene(std::string name) { pendingScene_ = std::move(name); }

int Engine::onSceneLoaded(std::function<void(const std::string&)> listener) {
    int id = nextListenerId_++;
    sceneLoadedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Engine::removeSceneLoadedListener(int id) {
    std::erase_if(sceneLoadedListeners_, [id](const auto& l) { return l.first == id; });
}

void Engine::processSceneLoad() {
    if (!pendingScene_) return;
    // The request is cleared before any hook, builder or listener runs, so a loadScene made by one
    // of them stays pending for the next frame.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }

    std::vector<std::unique_ptr<GameObject>> leaving;
    std::vector<std::unique_ptr<GameObject>> staying;
    for (auto& r : roots_) (r->dontDestroyOnLoad_ ? staying : leaving).push_back(std::move(r));
    // The leaving roots are out of roots_ before their hooks run, so find() no longer returns
    // them.
    roots_ = std::move(staying);
    GameObject::noteTreeChanged();
    // All destroy hooks run before the first object is freed, so a hook can still reach other
    // objects that are leaving.
    for (auto& r : leaving) runDestroyHooks(r.get());
    leaving.clear();
    // Carries out what those hooks asked to destroy before the new scene is built.
    processDestroyQueue();

    Scene scene(name);
    it->second(scene);
    // Set before the roots are added, so awake hooks already read the new scene name.
    activeScene_ = name;
    for (auto& r : scene.roots()) addRoot(std::move(r));

    // Works on a copy because a listener may add or remove listeners. Such changes count from the
    // next load.
    auto listeners = sceneLoadedListeners_;
    for (auto& [id, fn] : listeners) fn(name);
}

// ---- objects -------------------------------------------------------------

GameObject* Engine::addRoot(std::unique_ptr<GameObject> root) {
    // Takes ownership and returns a plain pointer, or null for a null root.
    if (!root) return nullptr;
    GameObject* raw = root.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(root));
    GameObject::noteTreeChanged();
    // The marking comes before the waking, because destroy() refuses objects that are not in the
    // scene and an awake hook may call it.
    markInScene(raw, true);
    if (raw->activeSelf()) activateTree(raw);
    return raw;
}

GameObject* Engine::instantiate(const Template& tmpl, GameObject* parent) {
    // An empty template and a template that builds nothing both give null.
    if (!tmpl) return nullptr;
    auto tree = tmpl();
    if (!tree) return nullptr;
    return parent ? parent->addChild(std::move(tree)) : addRoot(std::move(tree));
}

void Engine::destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    if (!object->inScene_) {
        Log::warning("Destroy of '" + object->name() + "' ignored: it is not in the scene");
        return;
    }
    // The flag keeps an object from being queued twice; it lives on until processDestroyQueue
    // runs.
    object->pendingDestroy_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scene loading looks at the flag on roots only, so a child has to become a root to survive.
    if (object->parent_) object->setParent(nullptr, true);
    object->dontDestroyOnLoad_ = true;
}

// Hands ownership to the caller, or returns null when the object is not a root.
std::unique_ptr<GameObject> Engine::releaseRoot(GameObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == o; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    GameObject::noteTreeChanged();
    return out;
}

void Engine::processDestroyQueue() {
    // Hooks may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The batch is moved out first, so hooks can queue more without disturbing this loop; the
        // outer loop picks those up.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& p : comps) {
            Component* c = p.get();
            if (!c) continue;
            runDestroyHooks(c);
            // Read before the erase, which frees c.
            GameObject* owner = c->owner_;
            std::erase_if(owner->components_, [c](const auto& u) { return u.get() == c; });
            owner->componentsChanged();
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& p : objs) {
            GameObject* o = p.get();
            if (!o) continue;
            runDestroyHooks(o);
            // The hooks may have led to the object being freed, so the pointer is checked again
            // before use.
            if (!p) continue;
            // Ownership is taken from the parent or the root list, so the object is already out of
            // the tree when it is freed with its children.
            std::unique_ptr<GameObject> owned =
                o->parent_ ? o->parent_->releaseChild(o) : releaseRoot(o);
            owned.reset();
        }
    }
}

void Engine::markInScene(GameObject* o, bool inScene) {
    if (o->inScene_ != inScene) GameObject::noteTreeChanged();
    o->inScene_ = inScene;
    for (auto& c : o->children_) markInScene(c.get(), inScene);
}

void Engine::activateTree(GameObject* o) {
    // Sizes are read on each turn because a hook may add components or children. Children that are
    // switched off are passed over with everything below them.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        if (!o->activeInHierarchy()) return;  // a hook deactivated it again
        wake(o->components_[i].get());
    }
    for (std::size_t i = 0; i < o->children_.size(); ++i) {
        GameObject* c = o->children_[i].get();
        if (c->activeSelf()) activateTree(c);
    }
}

void Engine::wake(Component* c) {
    if (c->destroyed_) return;
    // Awake runs once, even for a disabled component; only onEnable below depends on enabled_. The
    // component is listed before the call, so its indexes are already valid inside awake().
    if (!c->awoken_) {
        c->awoken_ = true;
        c->registryIndex_ = static_cast<std::int64_t>(registry_.size());
        registry_.push_back(c);
        c->pendingStartIndex_ = static_cast<std::int64_t>(pendingStart_.size());
        pendingStart_.push_back(c);
        guarded(c, "awake", [c] { c->awake(); });
    }
    // Tested after awake(), which may have disabled the component or its object. enableState_
    // makes every onEnable pair with one onDisable.
    if (c->enabled_ && !c->enableState_ && c->owner_->activeInHierarchy()) {
        c->enableState_ = true;
        guarded(c, "onEnable", [c] { c->onEnable(); });
    }
}

void Engine::deactivateTree(GameObject* o) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enableState_) {
            c->enableState_ = false;
            guarded(c, "onDisable", [c] { c->onDisable(); });
        }
        // Routines stop for each component, including those that were not enabled.
        routines_.stopAll(c);
    }
    for (std::size_t i = 0; i < o->children_.size(); ++i) deactivateTree(o->children_[i].get());
}

void Engine::runDestroyHooks(Component* c) {
    // A component can be reached twice, once through its own destroy request and once through its
    // object, but its hooks run only once.
    if (c->destroyed_) return;
    if (c->enableState_) {
        c->enableState_ = false;
        guarded(c, "onDisable", [c] { c->onDisable(); });
    }
    routines_.stopAll(c);
    if (c->awoken_) guarded(c, "onDestroy", [c] { c->onDestroy(); });
    routines_.stopAll(c);  // onDestroy may have started one
    c->destroyed_ = true;
    // The slot is cleared only if it really holds c. It is set to null and not erased, since a
    // frame loop may be relying on the positions.
    if (c->registryIndex_ >= 0 && static_cast<std::size_t>(c->registryIndex_) < registry_.size() &&
        registry_[static_cast<std::size_t>(c->registryIndex_)] == c) {
        registry_[static_cast<std::size_t>(c->registryIndex_)] = nullptr;
        registryHasHoles_ = true;
    }
    c->registryIndex_ = -1;
    if (c->pendingStartIndex_ >= 0 && static_cast<std::size_t>(c->pendingStartIndex_) < pendingStart_.size() &&
        pendingStart_[static_cast<std::size_t>(c->pendingStartIndex_)] == c) {
        pendingStart_[static_cast<std::size_t>(c->pendingStartIndex_)] = nullptr;
        pendingStartHasHoles_ = true;
    }
    c->pendingStartIndex_ = -1;
}

void Engine::runDestroyHooks(GameObject* o) {
    // Marks the whole subtree, so a later destroy() of any object in it does nothing.
    o->pendingDestroy_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) runDestroyHooks(o->components_[i].get());
    for (std::size_t i = 0; i < o->children_.size(); ++i) runDestroyHooks(o->children_[i].get());
}

// ---- lookup --------------------------------------------------------------

namespace {

// Depth first, with a parent before its children. An inactive object hides everything below it,
// even active children.
GameObject* findIn(GameObject* o, std::string_view name) {
    if (!o->activeSelf()) return nullptr;
    if (o->name() == name) return o;
    for (const auto& c : o->children())
        if (auto* f = findIn(c.get(), name)) return f;
    return nullptr;
}

void collectTagged(GameObject* o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o->activeSelf()) return;
    if (o->tag() == tag) out.push_back(o);
    for (const auto& c : o->children()) collectTagged(c.get(), tag, out);
}

}  // namespace

GameObject* Engine::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        auto slash = name.find('/');
        // For "Canvas/Panel/Title" the root name is "Canvas" and findChild gets "Panel/Title". If
        // one root of that name has no active match, the next root with the same name is tried.
        std::string_view rootName = name.substr(0, slash);
        for (const auto& r : roots_) {
            if (!r->activeSelf() || r->name() != rootName) continue;
            GameObject* f = r->findChild(name.substr(slash + 1));
            if (f && f->activeInHierarchy()) return f;
        }
        return nullptr;
    }
    for (const auto& r : roots_)
        if (auto* f = findIn(r.get(), name)) return f;
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    // Collects every match in the scene and takes the first in tree order, so it costs a full
    // walk.
    auto all = findGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) collectTagged(r.get(), tag, out);
    return out;
}

void Engine::rememberType(const std::type_info& type, bool includeInactive, std::uint64_t version,
                          void* hit) const {
    // Each pair of type and flag has one entry that is overwritten, so the list does not grow as
    // the tree changes. A null hit is stored as well, which spares repeated searches for something
    // absent.
    for (TypeMemo& m : typeMemo_)
        if (m.type == &type && m.includeInactive == includeInactive) {
            m.version = version;
            m.hit = hit;
            return;
        }
    typeMemo_.push_back({&type, includeInactive, version, hit});
}

std::vector<GameObject*> Engine::rootsInDrawOrder() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    // The sort must be stable to keep scene order among equals: roots A, B, C with orders 1, 0, 1
    // come out as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return out;
}

}  // namespace vantor
