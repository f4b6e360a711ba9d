#pragma once

#include "engine/Object.h"
#include "engine/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vantor {

class Component;

// A node of the scene tree: name, tag, active flag, transform, children and
// components. An object owns its children and its components; the scene owns
// the roots. Hooks run only once an object is part of the loaded scene, so a
// builder can create and wire a whole tree before anything wakes up.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    static std::unique_ptr<GameObject> create(std::string name = "GameObject") {
        return std::make_unique<GameObject>(std::move(name));
    }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        if (activeVersion_ != treeVersion_) {
            activeCached_ = active_ && (!parent_ || parent_->activeInHierarchy());
            activeVersion_ = treeVersion_;
        }
        return activeCached_;
    }
    void setActive(bool active);

    // Draw and click order among the scene's roots: higher is on top.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // A descendant by a path of names ("Panel/Title"), active or not.
    GameObject* findChild(std::string_view path) const;

    // Takes ownership of a child; if this object is in the scene the child's
    // components wake up.
    GameObject* addChild(std::unique_ptr<GameObject> child);
    // Moves this object under another parent (or to the scene's roots when
    // null), keeping its world position when asked.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setAsLastSibling();
    void setAsFirstSibling();

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }

    // Typed lookups remember their answer until the components (or, for the
    // tree lookups, anything in any tree) change, so game code may ask every
    // frame without a cast per component.
    template <class T>
    T* getComponent() const {
        void* hit = nullptr;
        if (recall(typeid(T), LookupKind::self, componentsVersion_, hit)) return static_cast<T*>(hit);
        T* found = firstComponent<T>();
        remember(typeid(T), LookupKind::self, componentsVersion_, erase(found));
        return found;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // First match in this object or its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        const LookupKind kind = includeInactive ? LookupKind::childrenAll : LookupKind::childrenActive;
        void* hit = nullptr;
        if (recall(typeid(T), kind, treeVersion_, hit)) return static_cast<T*>(hit);
        T* found = searchChildren<T>(includeInactive);
        remember(typeid(T), kind, treeVersion_, erase(found));
        return found;
    }

    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectComponents<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool inScene() const { return inScene_; }
    // Changes with every change that can alter what a lookup over the scene
    // finds: an object added, moved, removed or (de)activated, a component
    // added or removed.
    static std::uint64_t treeVersion() { return treeVersion_; }
    static void noteTreeChanged() { ++treeVersion_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Engine;

    enum class LookupKind : std::uint8_t { self, childrenActive, childrenAll };
    struct LookupMemo {
        const std::type_info* type;
        std::uint64_t version;
        void* hit;
        LookupKind kind;
    };

    template <class T>
    static void* erase(T* p) {
        return static_cast<void*>(const_cast<std::remove_cv_t<T>*>(p));
    }
    bool recall(const std::type_info& type, LookupKind kind, std::uint64_t version, void*& hit) const {
        for (const LookupMemo& m : memo_)
            if (m.type == &type && m.kind == kind) {
                if (m.version != version) return false;
                hit = m.hit;
                return true;
            }
        return false;
    }
    void remember(const std::type_info& type, LookupKind kind, std::uint64_t version, void* hit) const {
        for (LookupMemo& m : memo_)
            if (m.type == &type && m.kind == kind) {
                m.version = version;
                m.hit = hit;
                return;
            }
        memo_.push_back({&type, version, hit, kind});
    }

    template <class T>
    T* firstComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* searchChildren(bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy() && inScene_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->searchChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    void componentsChanged() {
        ++componentsVersion_;
        ++treeVersion_;
    }

    template <class T>
    void collectComponents(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->collectComponents<T>(out, includeInactive);
    }

    void attachComponent(std::unique_ptr<Component> c);
    std::unique_ptr<GameObject> releaseChild(GameObject* child);

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool inScene_ = false;
    bool dontDestroyOnLoad_ = false;
    bool pendingDestroy_ = false;
    int sortingOrder_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    static inline std::uint64_t treeVersion_ = 1;
    std::uint64_t componentsVersion_ = 1;
    mutable std::uint64_t activeVersion_ = 0;
    mutable bool activeCached_ = false;
    mutable std::vector<LookupMemo> memo_;
};

// A template builds a fresh object tree each time it is called; instantiating
// it means calling it and adding the result to the scene.
using Template = std::function<std::unique_ptr<GameObject>()>;

}  // namespace vantor
