/*
 * Changes the object tree and keeps the engine's view of it in step. A parent owns its children
 * through unique_ptr while parent_ is a plain back pointer, so every move relinks both sides.
 * Changes to links, order, active flags or components also bump the shared tree version, which
 * outdates cached active states and lookups. Objects in the scene are then reported to the Engine:
 * membership is marked first, then whole trees are activated or deactivated.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"

#include <algorithm>

namespace vantor {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Lookup memos elsewhere in the tree may hold raw pointers to the components about to die, so
    // they are outdated first.
    noteTreeChanged();
    // Components before children, the reverse of how they were built.
    components_.clear();
    children_.clear();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    // Outside the scene only the flag changes. The Engine is not told, so no hooks run.
    if (!inScene_) {
        active_ = active;
        noteTreeChanged();
        return;
    }
    // Under an inactive parent this object is inactive both before and after the flip, so the
    // Engine has nothing to do.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    // Must come before the Engine call, or activeInHierarchy() could still answer from the old
    // cached state.
    noteTreeChanged();
    if (!parentActive) return;
    if (active)
        Engine::current().activateTree(this);
    else
        Engine::current().deactivateTree(this);
}

// Consumes one name per pass: "Panel/Title" looks for "Panel", then for "Title" among its
// children. The first child with a matching name is followed without backtracking, so a same-named
// later sibling is never tried. An empty path returns this object.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// The child must not be null. Membership is marked before activation, and the child's tree is
// activated only if its own flag and all its ancestors allow it.
GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    noteTreeChanged();
    if (inScene_) {
        Engine& e = Engine::current();
        e.markInScene(raw, true);
        if (raw->activeInHierarchy()) e.activateTree(raw);
    }
    return raw;
}

// Unlinks a direct child and hands back its ownership, or null if it is not one. inScene_ stays as
// it was and no hooks run; setParent relies on that to compare old and new state.
std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    noteTreeChanged();
    return out;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle

    // World values and the active state are read while the old parent is still linked, since
    // relinking changes what they are computed from.
    Vector3 pos = transform_.position();
    Quaternion rot = transform_.rotation();
    Vector3 scale = transform_.lossyScale();
    bool wasActive = inScene_ && activeInHierarchy();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->releaseChild(this);
    } else if (inScene_) {
        self = Engine::current().releaseRoot(this);
    }
    if (!self) return;  // a detached root is owned by its creator: leave it alone

    bool sceneMember = inScene_;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        Engine::current().roots_.push_back(std::move(self));
    }
    noteTreeChanged();
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3::one();
        // For example, a world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        transform_.localScale = scale.divided(ps);
    }
    bool nowInScene = newParent ? newParent->inScene_ : sceneMember;
    // Membership is settled before nowActive is computed from it. A move between two active
    // parents in the scene then triggers neither call below.
    if (nowInScene != inScene_) Engine::current().markInScene(this, nowInScene);
    bool nowActive = inScene_ && activeInHierarchy();
    if (wasActive && !nowActive) Engine::current().deactivateTree(this);
    if (!wasActive && nowActive) Engine::current().activateTree(this);
}

// Gives -1 for a parentless object that is not among the scene's roots.
int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Engine::current().roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

namespace {
// Rotating keeps the others in order: moving B in A B C D gives A C D B to the end, or B A C D to
// the front. The version is bumped because sibling order decides which match a lookup finds first.
void moveWithin(std::vector<std::unique_ptr<GameObject>>& list, const GameObject* o, bool toEnd) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == o; });
    if (it == list.end()) return;
    GameObject::noteTreeChanged();
    if (toEnd)
        std::rotate(it, it + 1, list.end());
    else
        std::rotate(list.begin(), it, it + 1);
}
}  // namespace

void GameObject::setAsLastSibling() {
    if (parent_)
        moveWithin(parent_->children_, this, true);
    else if (inScene_)
        moveWithin(Engine::current().roots_, this, true);
}

void GameObject::setAsFirstSibling() {
    if (parent_)
        moveWithin(parent_->children_, this, false);
    else if (inScene_)
        moveWithin(Engine::current().roots_, this, false);
}

// The owner is set and the lookup memos are outdated before waking, so a hook can already use its
// object and find the new component.
void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    componentsChanged();
    if (inScene_ && activeInHierarchy()) Engine::current().wake(raw);
}

}  // namespace vantor
