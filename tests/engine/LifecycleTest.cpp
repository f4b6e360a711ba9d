/*
 * Pins down when the engine calls component hooks and when objects can be found, switched,
 * destroyed and copied. Probe components append "label.hook" to a shared list, and the tests
 * compare that list, or counts from it, after adding objects, toggling them or running frames by
 * hand. The list must outlive the engine, because destroying the engine still runs hooks that
 * write to it. Hooks can also carry a callback, through which a test acts in the middle of a frame
 * or during teardown.
 */
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr float k60fps = 1.0f / 60.0f;

using Events = std::vector<std::string>;

// Records "label.hook" for every hook but fixedUpdate, which it only counts.
class Probe : public Component {
public:
    // Stores the pointer to the list and writes through it until onDestroy, so the list has to
    // outlive the probe.
    Probe(Events* events, std::string label) : events_(events), label_(std::move(label)) {}

    int fixedUpdates = 0;
    Ptr<Probe> partner;
    std::function<void()> onAwake;
    std::function<void()> onUpdate;
    std::function<void()> onDestroyed;

protected:
    void awake() override {
        add("awake");
        if (onAwake) onAwake();
    }
    void onEnable() override { add("onEnable"); }
    void start() override { add("start"); }
    void update() override {
        add("update");
        if (onUpdate) onUpdate();
    }
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { add("onDisable"); }
    void onDestroy() override {
        add("onDestroy");
        if (onDestroyed) onDestroyed();
    }

private:
    // Appends in call order across all probes that share the list, which is what lets the tests
    // compare the order between objects.
    void add(const char* hook) { events_->push_back(label_ + "." + hook); }
    Events* events_;
    std::string label_;
};

// The object's name doubles as the probe's label, so events can be matched to objects by name.
std::unique_ptr<GameObject> probed(const std::string& name, Events* events) {
    auto o = GameObject::create(name);
    o->addComponent<Probe>(events, name);
    return o;
}

Probe* probeOf(GameObject* o) { return o->getComponent<Probe>(); }

std::size_t countOf(const Events& events, const std::string& e) {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), e));
}

class LifecycleTest : public testing::Test {
protected:
    void run(int frames, float dt = k60fps) {
        for (int i = 0; i < frames; ++i) engine_.frame(dt);
    }
    // What happened during the call.
    Events during(const std::function<void()>& action) {
        // Clears the list first, so events recorded before the call are lost, and returns a copy
        // that later events do not change.
        events_.clear();
        action();
        return events_;
    }

    // Declared before engine_ and so destroyed after it: the probes' last onDisable and onDestroy
    // calls still have a list to write to.
    Events events_;
    Engine engine_;
};

TEST_F(LifecycleTest, HooksRunAwakeOnEnableStartUpdate) {
    auto root = probed("A", &events_);
    root->addChild(probed("B", &events_));
    // Waking goes object by object, parent first: A gets both hooks before B gets its first. No
    // frame is needed for this.
    EXPECT_EQ(during([&] { engine_.addRoot(std::move(root)); }),
              (Events{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
    // Every start of the frame comes before any update.
    EXPECT_EQ(during([&] { run(1); }), (Events{"A.start", "B.start", "A.update", "B.update"}));
    EXPECT_EQ(during([&] { run(1); }), (Events{"A.update", "B.update"}));
}

TEST_F(LifecycleTest, ADetachedTreeWakesOnlyWhenItJoinsTheScene) {
    auto root = probed("A", &events_);
    auto child = probed("B", &events_);
    Probe* b = probeOf(child.get());
    Probe* seenAtAwake = nullptr;
    // Reads the partner inside awake itself. If awake ran when the component was created, the
    // partner would not be set yet and this would record null.
    b->onAwake = [&] { seenAtAwake = b->partner.get(); };
    root->addChild(std::move(child));
    // The builder wires its references after creating the components.
    b->partner = probeOf(root.get());

    run(3);
    EXPECT_TRUE(events_.empty()) << "hooks ran outside the scene";
    EXPECT_EQ(engine_.find("A"), nullptr);

    Probe* a = probeOf(root.get());
    engine_.addRoot(std::move(root));
    // The list was still empty before addRoot, so these four events come from joining the scene
    // alone.
    EXPECT_EQ(events_, (Events{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
    EXPECT_EQ(seenAtAwake, a);
}

TEST_F(LifecycleTest, AComponentAddedToALiveObjectWakesWhenTheObjectIsActive) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active object" : "inactive object");
        GameObject* o = engine_.addRoot(GameObject::create("Live"));
        o->setActive(active);
        // A frame passes before the component is added, so the object is already part of the
        // running scene.
        run(1);
        Events added = during([&] { o->addComponent<Probe>(&events_, "P"); });
        if (active) {
            EXPECT_EQ(added, (Events{"P.awake", "P.onEnable"}));
        } else {
            EXPECT_TRUE(added.empty());
            // While the object is inactive even awake is held back, however many frames pass;
            // activation then delivers awake and onEnable at once.
            EXPECT_TRUE(during([&] { run(2); }).empty());
            EXPECT_EQ(during([&] { o->setActive(true); }), (Events{"P.awake", "P.onEnable"}));
        }
        EXPECT_EQ(during([&] { run(1); }), (Events{"P.start", "P.update"}));
        // Destruction waits for the frame to end, so the run after it is needed to clear the
        // object away before the next round.
        engine_.destroy(o);
        run(1);
    }
}

TEST_F(LifecycleTest, SetActiveDisablesAndEnablesTheActiveSubtree) {
    auto r = probed("R", &events_);
    GameObject* c = r->addChild(probed("C", &events_));
    c->addChild(probed("G", &events_));
    GameObject* off = r->addChild(probed("Off", &events_));
    // Switched off before joining the scene, so it is missing from the events below and has not
    // had its awake yet.
    off->setActive(false);
    GameObject* root = nullptr;
    EXPECT_EQ(during([&] { root = engine_.addRoot(std::move(r)); }),
              (Events{"R.awake", "R.onEnable", "C.awake", "C.onEnable", "G.awake", "G.onEnable"}));
    run(1);

    EXPECT_EQ(during([&] { root->setActive(false); }), (Events{"R.onDisable", "C.onDisable", "G.onDisable"}));
    EXPECT_TRUE(during([&] { run(2); }).empty());
    EXPECT_EQ(during([&] { root->setActive(true); }), (Events{"R.onEnable", "C.onEnable", "G.onEnable"}));
    EXPECT_EQ(during([&] { run(1); }), (Events{"R.update", "C.update", "G.update"})) << "no second start";

    // Switching a child off under an inactive parent is quiet, and it stays off
    // when the parent comes back.
    root->setActive(false);
    // C was already disabled through its parent, so there is no second onDisable. Its own flag
    // still changes, which is why only R is enabled next.
    EXPECT_TRUE(during([&] { c->setActive(false); }).empty());
    EXPECT_EQ(during([&] { root->setActive(true); }), (Events{"R.onEnable"}));
    EXPECT_EQ(during([&] { c->setActive(true); }), (Events{"C.onEnable", "G.onEnable"}));
    // This is Off's first activation, so it gets its awake now, long after the rest of the tree.
    EXPECT_EQ(during([&] { off->setActive(true); }), (Events{"Off.awake", "Off.onEnable"}));
}

TEST_F(LifecycleTest, AChildUnderAnInactiveParentWakesWithTheParent) {
    auto parent = probed("Parent", &events_);
    parent->addChild(probed("Child", &events_));
    parent->setActive(false);
    GameObject* p = engine_.addRoot(std::move(parent));
    run(3);
    EXPECT_TRUE(events_.empty());
    // The child's own flag is on, but an inactive parent hides it from find as well as from the
    // hooks.
    EXPECT_EQ(engine_.find("Child"), nullptr);

    EXPECT_EQ(during([&] { p->setActive(true); }),
              (Events{"Parent.awake", "Parent.onEnable", "Child.awake", "Child.onEnable"}));
    EXPECT_EQ(during([&] { run(1); }),
              (Events{"Parent.start", "Child.start", "Parent.update", "Child.update"}));
}

// The request is made from an update hook in the second frame. Within that frame the targets must
// stay findable and still update; after it they must have had onDisable and onDestroy, and the Ptr
// references must read as empty.
TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    enum class Target { Object, Parent, Component };
    struct Case {
        const char* name;
        Target target;
        // Lists the labels whose probes are destroyed. In the component case the Victim object
        // stays and only its probe goes, so Kid is untouched.
        std::vector<std::string> gone;
    };
    const Case cases[] = {
        {"an object and its child", Target::Object, {"Victim", "Kid"}},
        {"a parent and all below it", Target::Parent, {"Top", "Victim", "Kid"}},
        {"one component", Target::Component, {"Victim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;  // before the engine: its teardown still records
        Engine engine;
        auto top = probed("Top", &events);
        GameObject* victim = top->addChild(probed("Victim", &events));
        GameObject* kid = victim->addChild(probed("Kid", &events));
        // Taken before the tree is moved into the engine; the references follow the objects, whose
        // addresses do not change.
        Ptr<GameObject> topRef = top.get(), victimRef = victim, kidRef = kid;
        Ptr<Probe> victimProbe = probeOf(victim);
        // Added before the tree so that its update runs first: Top, Victim and Kid then update
        // after the destroy request in the same frame, which the ".update" counts rely on.
        GameObject* keeper = engine.addRoot(probed("Keeper", &events));
        GameObject* topRaw = engine.addRoot(std::move(top));
        engine.frame(k60fps);

        bool foundAfterDestroy = false;
        probeOf(keeper)->onUpdate = [&] {
            // The frame before this one was the first, so the request happens once, in the frame
            // being checked, and not again in the one after.
            if (engine.time().frameCount() != 2) return;
            // Asks twice for the same target; onDestroy must still run once, as the counts below
            // check.
            for (int twice = 0; twice < 2; ++twice) {
                if (c.target == Target::Object) engine.destroy(victim);
                if (c.target == Target::Parent) engine.destroy(topRaw);
                if (c.target == Target::Component) engine.destroy(probeOf(victim));
            }
            foundAfterDestroy = engine.find("Top/Victim/Kid") != nullptr && engine.find("Victim");
        };
        events.clear();
        engine.frame(k60fps);
        EXPECT_TRUE(foundAfterDestroy) << "still there for the rest of the frame";

        for (const std::string& name : {std::string("Top"), std::string("Victim"), std::string("Kid")}) {
            bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(countOf(events, name + ".onDestroy"), gone ? 1u : 0u) << name;
            EXPECT_EQ(countOf(events, name + ".update"), 1u) << name << " updates in its last frame";
            if (gone) {
                auto disable = std::find(events.begin(), events.end(), name + ".onDisable");
                auto destroy = std::find(events.begin(), events.end(), name + ".onDestroy");
                // Compares positions in the list. A missing onDisable would give end(), which lies
                // after every event, so that fails too.
                EXPECT_LT(disable, destroy) << name << ": onDisable comes first";
            }
        }
        // The probe goes in all three cases, either with its object or alone, while victimRef
        // stays set only when the component was the target.
        EXPECT_FALSE(victimProbe);
        EXPECT_EQ(static_cast<bool>(topRef), c.target != Target::Parent);
        EXPECT_EQ(static_cast<bool>(victimRef), c.target == Target::Component);
        EXPECT_EQ(static_cast<bool>(kidRef), c.target == Target::Component);
        EXPECT_EQ(engine.find("Victim") != nullptr, c.target == Target::Component);

        events.clear();
        engine.frame(k60fps);
        for (const std::string& name : c.gone) EXPECT_EQ(countOf(events, name + ".update"), 0u) << name;
    }
}

TEST_F(LifecycleTest, ADestroyHookMayDestroyMoreInTheSameFrame) {
    GameObject* first = engine_.addRoot(probed("First", &events_));
    GameObject* second = engine_.addRoot(probed("Second", &events_));
    Ptr<GameObject> secondRef = second;
    // The second request arrives while the first is being carried out at the end of the frame, so
    // the engine has to keep going until no requests are left instead of handling a fixed list.
    probeOf(first)->onDestroyed = [&] { engine_.destroy(second); };
    run(1);
    engine_.destroy(first);
    run(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(countOf(events_, "Second.onDestroy"), 1u);
}

// Quitting runs every object's destroy hooks, even when a hook adds objects.
TEST_F(LifecycleTest, TeardownSurvivesHooksThatAddObjects) {
    // Lives outside the inner block, so it can be read after the engine's destructor has run the
    // hooks.
    Events events;
    {
        Engine engine;
        GameObject* spawner = engine.addRoot(probed("Spawner", &events));
        engine.addRoot(probed("Other", &events));
        // Nothing is destroyed by request here, so this runs from the engine's destructor and adds
        // roots while the engine is taking the existing ones down. Other must still get its
        // onDestroy.
        probeOf(spawner)->onDestroyed = [&engine] {
            for (int i = 0; i < 16; ++i) engine.addRoot(GameObject::create("Debris"));
        };
        engine.frame(k60fps);
    }
    EXPECT_EQ(countOf(events, "Spawner.onDestroy"), 1u);
    EXPECT_EQ(countOf(events, "Other.onDestroy"), 1u);
}

TEST_F(LifecycleTest, FixedUpdateRunsFiftyTimesPerScaledSecond) {
    struct Case {
        float dt;
        int frames;
        float timeScale;
        int expected;
    };
    // The step is 0.02 s of scaled time. A frame of 0.1 s holds five steps; 120 frames at half
    // speed give 1 s, so 50; and 0.25 s holds 12.5 steps, of which 12 run. The counts must match
    // exactly, so the part of a step left over in one frame has to carry into the next.
    const Case cases[] = {
        {1.0f / 60, 60, 1, 50},   // 1 s at 60 fps
        {1.0f / 30, 30, 1, 50},   // 1 s at 30 fps
        {0.1f, 10, 1, 50},        // several steps in one frame
        {1.0f / 60, 120, 0.5f, 50},  // 2 s at half speed
        {1.0f / 60, 60, 0, 0},    // frozen
        {1.0f / 60, 15, 1, 12},   // a quarter second keeps the remainder for later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.dt << " at scale " << c.timeScale);
        Events events;  // before the engine: its teardown still records
        Engine engine;
        GameObject* o = engine.addRoot(probed("P", &events));
        engine.time().setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine.frame(c.dt);
        EXPECT_EQ(probeOf(o)->fixedUpdates, c.expected);
    }
}

TEST_F(LifecycleTest, FindSeesActiveObjectsByNamePathAndTag) {
    auto canvas = GameObject::create("Canvas");
    GameObject* panel = canvas->addChild(GameObject::create("Panel"));
    GameObject* title = panel->addChild(GameObject::create("Title"));
    GameObject* hidden = canvas->addChild(GameObject::create("Hidden"));
    GameObject* inner = hidden->addChild(GameObject::create("Inner"));
    hidden->setActive(false);
    GameObject* player = panel->addChild(GameObject::create("Seat"));
    // Three objects share the tag, but one sits under an inactive parent and one is outside the
    // scene, so at first only this one may be found.
    player->setTag("Player");
    inner->setTag("Player");
    engine_.addRoot(std::move(canvas));
    auto loose = GameObject::create("Loose");
    loose->setTag("Player");

    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A query without a slash matches at any depth, while one with slashes is followed from a
    // root, which is why "Title" is found and "Panel/Title" is not.
    const Case byName[] = {
        {"Title", title},
        {"Canvas/Panel/Title", title},
        {"Panel/Title", nullptr},  // a path starts at a root
        {"Canvas/Panel/Missing", nullptr},
        {"Hidden", nullptr},
        {"Inner", nullptr},  // active itself, but its parent is not
        {"Canvas/Hidden/Inner", nullptr},
        {"Loose", nullptr},  // not in the scene
    };
    for (const Case& c : byName) EXPECT_EQ(engine_.find(c.query), c.expected) << c.query;

    EXPECT_EQ(engine_.findWithTag("Player"), player);
    EXPECT_EQ(engine_.findGameObjectsWithTag("Player"), (std::vector<GameObject*>{player}));
    EXPECT_EQ(engine_.findWithTag("Nobody"), nullptr);

    hidden->setActive(true);
    EXPECT_EQ(engine_.find("Canvas/Hidden/Inner"), inner);
    // Results follow the hierarchy: Panel was added before Hidden, so player comes before inner.
    EXPECT_EQ(engine_.findGameObjectsWithTag("Player"), (std::vector<GameObject*>{player, inner}));
}

TEST_F(LifecycleTest, InstantiatingATemplateTwiceGivesTwoFreshTrees) {
    // A template is a function that builds a new tree on each call, so copies can share only what
    // the function itself captures, here the event list.
    Template card = [this] {
        auto o = probed("Card", &events_);
        o->addChild(GameObject::create("Face"));
        return o;
    };
    GameObject* table = engine_.addRoot(GameObject::create("Table"));
    GameObject* a = engine_.instantiate(card);
    GameObject* b = engine_.instantiate(card, table);

    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->findChild("Face"), b->findChild("Face"));
    EXPECT_NE(probeOf(a), probeOf(b));
    // No frame has run, so instantiate itself wakes each copy as it joins the scene.
    EXPECT_EQ(countOf(events_, "Card.awake"), 2u);
    // Without a parent argument the copy becomes a root.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), table);
    a->findChild("Face")->setName("Ace");
    EXPECT_NE(b->findChild("Face"), nullptr) << "the copies share nothing";
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// The unnamed namespace reopened here is the same one as above within this source file, so the
// fixture and the helpers are in reach.
TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    auto sink = std::make_shared<MemoryLogSink>();
    Log::addSink(sink);
    GameObject* broken = engine_.addRoot(probed("Broken", &events_));
    GameObject* healthy = engine_.addRoot(probed("Healthy", &events_));
    int throws = 0;
    // Throws on each update. Two throws in two frames show that the failing component is not
    // switched off after the first.
    probeOf(broken)->onUpdate = [&] {
        ++throws;
        throw std::runtime_error("update failed");
    };

    Events seen = during([&] { run(2); });

    EXPECT_EQ(throws, 2);
    // Healthy was added after Broken, so its updates show that the exception ended only the hook
    // that threw, not the pass over the remaining objects.
    EXPECT_EQ(countOf(seen, "Healthy.update"), 2u);
    EXPECT_TRUE(sink->contains("Exception :update failed (in update of 'Broken')"));
    EXPECT_NE(healthy, nullptr);
    Log::removeSink(sink);
}

}  // namespace
}  // namespace vantor
