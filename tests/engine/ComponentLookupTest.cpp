// Typed lookups remember their answers; these cases change the scene between
// two lookups and check that the second one sees the change.

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr float k60fps = 1.0f / 60.0f;

// Two empty types, so that an answer remembered for one would be noticed if it were given for the
// other.
class Marker : public Component {};
class OtherMarker : public Component {};

// A second base that is not a Component, reached by a cross-cast.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int greeting() const = 0;
};
// The Greeter part of this object usually lies at another address than its Component part, so a
// lookup by Greeter has to return a converted pointer, not the stored component address.
class GreetingMarker : public Component, public Greeter {
public:
    int greeting() const override { return 42; }
};

class ComponentLookupTest : public testing::Test {
protected:
    // The engine owns the object; the returned pointer is valid until the object is destroyed.
    GameObject* root(const std::string& name) { return engine_.addRoot(GameObject::create(name)); }
    static GameObject* child(GameObject* parent, const std::string& name) {
        return parent->addChild(GameObject::create(name));
    }
    void frame() { engine_.frame(k60fps); }

    Engine engine_;
};

TEST_F(ComponentLookupTest, GetComponentSeesComponentsAddedAndRemovedAfterAnEarlierAnswer) {
    GameObject* o = root("Holder");
    // Asked while there is none, so that "not found" is an answer that may be remembered. Adding
    // the component must then replace it.
    EXPECT_EQ(o->getComponent<Marker>(), nullptr);
    auto* m = o->addComponent<Marker>();
    EXPECT_EQ(o->getComponent<Marker>(), m);
    EXPECT_EQ(o->getComponent<OtherMarker>(), nullptr);

    auto* g = o->addComponent<GreetingMarker>();
    Greeter* greeter = o->getComponent<Greeter>();
    ASSERT_NE(greeter, nullptr);
    // The static_cast makes the same base conversion, so it gives the address that the lookup has
    // to return.
    EXPECT_EQ(greeter, static_cast<Greeter*>(g));
    EXPECT_EQ(o->getComponent<Greeter>()->greeting(), 42);  // remembered, still the right address

    engine_.destroy(m);
    EXPECT_EQ(o->getComponent<Marker>(), m) << "destroy takes effect at the end of the frame";
    frame();
    EXPECT_EQ(o->getComponent<Marker>(), nullptr);
    // Removing Marker must not disturb the answer for another type on the same object.
    EXPECT_EQ(o->getComponent<Greeter>(), static_cast<Greeter*>(g));
}

// Each case changes the scene after a first lookup; the table says what the
// second lookup must find.
struct SceneChange {
    const char* name;
    // Builds on a scene with roots A (child A1) and B (child B1, which holds
    // the first Marker); returns the Marker expected afterwards.
    std::function<Marker*(Engine&, GameObject* a, GameObject* a1, GameObject* b, GameObject* b1, Marker* first)>
        change;
};

// Scene searches go through the roots in order and into each root's children, so the objects come
// as A, A1, B, B1. The starting answer is the Marker on B1, and each case puts another ahead of
// it, hides it, removes it or leaves it alone.
TEST_F(ComponentLookupTest, SceneSearchesFollowEveryKindOfChange) {
    const std::vector<SceneChange> cases = {
        {"an earlier object gains one",
         [](Engine&, GameObject*, GameObject* a1, GameObject*, GameObject*, Marker*) {
             // A1 comes before B1, so the new Marker must win although the old one is still valid.
             return a1->addComponent<Marker>();
         }},
        {"the holder's parent is deactivated",
         [](Engine&, GameObject*, GameObject*, GameObject* b, GameObject*, Marker*) -> Marker* {
             // B1's own flag stays on; only its parent hides it, so checking the holder alone
             // would miss this.
             b->setActive(false);
             return nullptr;
         }},
        {"the holder itself is deactivated and another object gains one",
         [](Engine&, GameObject* a, GameObject*, GameObject*, GameObject* b1, Marker*) {
             b1->setActive(false);
             return a->addComponent<Marker>();
         }},
        {"the holder moves under an inactive root",
         [](Engine&, GameObject* a, GameObject*, GameObject*, GameObject* b1, Marker*) -> Marker* {
             a->setActive(false);
             // A is already inactive when B1 arrives, so it is the move, not a change of flag,
             // that hides the Marker.
             b1->setParent(a);
             return nullptr;
         }},
        {"a later root with one moves first",
         [](Engine& e, GameObject*, GameObject*, GameObject*, GameObject*, Marker*) {
             GameObject* c = e.addRoot(GameObject::create("C"));
             auto* m = c->addComponent<Marker>();
             // C is added as the last root, behind B. Only this reordering brings its Marker to
             // the front.
             c->setAsFirstSibling();
             return m;
         }},
        {"a child with one is added to an earlier root",
         [](Engine&, GameObject* a, GameObject*, GameObject*, GameObject*, Marker*) {
             // A2 is newer than everything under B but belongs to A, so it is reached before B1.
             GameObject* extra = a->addChild(GameObject::create("A2"));
             return extra->addComponent<Marker>();
         }},
        {"the holder is destroyed and a later one remains",
         [](Engine& e, GameObject*, GameObject*, GameObject*, GameObject* b1, Marker*) {
             GameObject* c = e.addRoot(GameObject::create("C"));
             auto* m = c->addComponent<Marker>();
             e.destroy(b1);
             // The destroyed holder stays findable until a frame ends, so without this the search
             // would still return the first Marker.
             e.frame(k60fps);
             return m;
         }},
        {"an unrelated object is deactivated",
         [](Engine&, GameObject*, GameObject* a1, GameObject*, GameObject*, Marker* first) {
             // A1 holds no Marker, so the earlier answer must survive the change.
             a1->setActive(false);
             return first;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own scene, so the fixture's engine plays no part in the searches.
        Engine engine;
        GameObject* a = engine.addRoot(GameObject::create("A"));
        GameObject* a1 = child(a, "A1");
        GameObject* b = engine.addRoot(GameObject::create("B"));
        GameObject* b1 = child(b, "B1");
        auto* first = b1->addComponent<Marker>();
        engine.frame(k60fps);
        // These first lookups matter: they give the engine an answer to remember, which the change
        // then has to make obsolete.
        ASSERT_EQ(engine.findObjectOfType<Marker>(), first);
        ASSERT_EQ(b->getComponentInChildren<Marker>(), first);

        Marker* expected = c.change(engine, a, a1, b, b1, first);
        EXPECT_EQ(engine.findObjectOfType<Marker>(), expected);
        // Asked twice: the remembered answer is the same.
        EXPECT_EQ(engine.findObjectOfType<Marker>(), expected);
    }
}

TEST_F(ComponentLookupTest, ChildSearchesTellActiveFromInactive) {
    GameObject* top = root("Top");
    GameObject* mid = child(top, "Mid");
    GameObject* leaf = child(mid, "Leaf");
    auto* m = leaf->addComponent<Marker>();
    frame();

    EXPECT_EQ(top->getComponentInChildren<Marker>(), m);
    mid->setActive(false);
    // The leaf's own flag is still on, but the inactive object between it and Top hides it.
    // Passing true includes such objects.
    EXPECT_EQ(top->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(top->getComponentInChildren<Marker>(true), m);
    EXPECT_EQ(engine_.findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine_.findObjectOfType<Marker>(true), m);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(top->getComponentInChildren<Marker>(), m);
    // The Marker sits on the leaf itself, so the search upwards begins with the object it is
    // called on.
    EXPECT_EQ(leaf->getComponentInParent<Marker>(), m);
    EXPECT_EQ(leaf->getComponentInParent<OtherMarker>(), nullptr);
    // Added two levels above the leaf after a failed search, so the remembered "none" has to be
    // dropped for descendants too.
    auto* o = top->addComponent<OtherMarker>();
    EXPECT_EQ(leaf->getComponentInParent<OtherMarker>(), o);
}

TEST_F(ComponentLookupTest, ActiveInHierarchyFollowsAncestorsAndMoves) {
    GameObject* a = root("A");
    GameObject* b = root("B");
    GameObject* a1 = child(a, "A1");
    GameObject* a11 = child(a1, "A11");
    EXPECT_TRUE(a11->activeInHierarchy());
    a->setActive(false);
    EXPECT_FALSE(a11->activeInHierarchy());
    a11->setParent(b);
    // A11 was never switched off itself. Leaving the inactive A for the active B is enough to make
    // it active again.
    EXPECT_TRUE(a11->activeInHierarchy());
    b->setActive(false);
    EXPECT_FALSE(a11->activeInHierarchy());
    // Without a parent, only its own flag counts, so the inactive B no longer matters.
    a11->setParent(nullptr);
    EXPECT_TRUE(a11->activeInHierarchy());

    // Objects built outside the scene follow their own flags too.
    auto detached = GameObject::create("Detached");
    GameObject* inner = detached->addChild(GameObject::create("Inner"));
    EXPECT_TRUE(inner->activeInHierarchy());
    detached->setActive(false);
    EXPECT_FALSE(inner->activeInHierarchy());
}

// Counts the per-frame hooks it overrides.
class Counting : public Component {
public:
    int updates = 0;
    int lateUpdates = 0;

protected:
    void update() override { ++updates; }
};
// Inherits the update hook and adds lateUpdate, so the frame loop must find hooks that come from a
// base class as well as those of the class itself.
class CountingLate : public Counting {
protected:
    void lateUpdate() override { ++lateUpdates; }
};

class Starter : public Component {
public:
    // The list belongs to the test and is only borrowed here.
    Starter(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

protected:
    // Each call adds an entry, so the list shows the order of the starts and would also show a
    // repeated one.
    void start() override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(ComponentLookupTest, TheFrameLoopCallsTheHooksAClassHasEveryFrame) {
    GameObject* o = root("O");
    auto* plain = o->addComponent<Counting>();
    auto* late = o->addComponent<CountingLate>();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(plain->updates, 5);
    // Counting does not override lateUpdate, so nothing can raise this counter.
    EXPECT_EQ(plain->lateUpdates, 0);
    EXPECT_EQ(late->updates, 5);
    EXPECT_EQ(late->lateUpdates, 5);
    o->setActive(false);
    frame();
    o->setActive(true);
    frame();
    // Five frames, none for the frame spent inactive, and one after the object is shown again make
    // 6.
    EXPECT_EQ(late->updates, 6);
    EXPECT_EQ(late->lateUpdates, 6);
}

TEST_F(ComponentLookupTest, ComponentsStartOnceInWakeOrderWhenTheyFirstRunActive) {
    std::vector<std::string> started;
    GameObject* shown = root("Shown");
    GameObject* hidden = root("Hidden");
    GameObject* gone = root("Gone");
    shown->addComponent<Starter>(&started, "first");
    hidden->addComponent<Starter>(&started, "hidden");
    hidden->setActive(false);  // awake, then hidden before its first frame
    gone->addComponent<Starter>(&started, "gone");
    gone->setActive(false);
    engine_.destroy(gone);  // leaves while waiting for its first frame: it never starts
    shown->addComponent<Starter>(&started, "second");
    frame();
    // The order is that of waking, across objects: "second" was added after the other two objects
    // had their components, and those two are skipped as inactive or destroyed.
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
    frame();
    hidden->setActive(true);
    frame();
    frame();
    // Hidden sat out two frames and starts in the third, the first in which it is active. The
    // fourth frame shows that it does not start again.
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second", "hidden"}));
}

}  // namespace
}  // namespace vantor
