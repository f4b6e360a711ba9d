/*
 * Drives a real Engine by hand, one frame at a time, to check scene loading, objects that survive
 * a load, the loaded event and the reset of registered statics. Trackers write their hook calls
 * into one shared list, which tests clear just before the step they study and then check for
 * counts and order. A load is only requested at first and happens at the end of a frame, so tests
 * ask for a scene and then run a frame. New objects wake in that frame but start in the next one.
 */
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/StaticRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr float k60fps = 1.0f / 60.0f;

using Events = std::vector<std::string>;

// Records its hooks as "label.hook", counts its updates and, once started,
// keeps a routine ticking once a frame.
class Tracker : public Component {
public:
    // The list is borrowed, not owned, and has to outlive the component, since hooks still write
    // to it during destruction.
    Tracker(Events* events, std::string label) : events_(events), label_(std::move(label)) {}

    int updates = 0;
    int routineTicks = 0;
    // Runs inside update(), which lets a test act in the middle of a frame.
    std::function<void()> onUpdate;

protected:
    void awake() override { add("awake"); }
    void onEnable() override { add("onEnable"); }
    void start() override {
        add("start");
        startRoutine(tick(this));
    }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void onDisable() override { add("onDisable"); }
    void onDestroy() override { add("onDestroy"); }

private:
    // The component comes in as a parameter, which the coroutine frame copies and keeps across
    // suspensions. The loop has no exit, so the tick count keeps rising for as long as the routine
    // is resumed.
    static Routine tick(Tracker* self) {
        for (;;) {
            ++self->routineTicks;
            co_await NextFrame();
        }
    }
    void add(const char* hook) { events_->push_back(label_ + "." + hook); }
    Events* events_;
    std::string label_;
};

// Uses the object's name as the label too, so an event such as "Board.awake" names the object that
// find("Board") returns.
std::unique_ptr<GameObject> tracked(const std::string& name, Events* events) {
    auto o = GameObject::create(name);
    o->addComponent<Tracker>(events, name);
    return o;
}

std::size_t countOf(const Events& events, const std::string& e) {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), e));
}

class SceneTest : public testing::Test {
protected:
    // The builders run again on each load of their scene, which gameBuilds_ makes visible for
    // "Game".
    SceneTest() {
        Log::addSink(log_);
        engine_.registerScene("Menu", [this](Scene& s) {
            auto menu = tracked("MenuRoot", &events_);
            menu->addChild(tracked("MenuButton", &events_));
            s.add(std::move(menu));
        });
        engine_.registerScene("Game", [this](Scene& s) {
            ++gameBuilds_;
            s.add(tracked("Board", &events_));
            s.add(tracked("Hand", &events_));
        });
    }
    // Sinks belong to the whole process, so this one has to go before the next test adds its own.
    ~SceneTest() override { Log::removeSink(log_); }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_.frame(k60fps);
    }
    // Leaves the new objects awake but not started; a test that needs started components runs one
    // more frame.
    void open(const std::string& name) {
        engine_.loadScene(name);
        run(1);
    }

    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    // Declared before engine_ and so destroyed after it: hooks that run while the engine is torn
    // down still find a live list.
    Events events_;
    int gameBuilds_ = 0;
    Engine engine_;
};

TEST_F(SceneTest, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
    open("Menu");
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    GameObject* menu = engine_.find("MenuRoot");
    ASSERT_NE(menu, nullptr);
    // These references turn false once their objects are destroyed, while the raw pointer would
    // dangle.
    Ptr<GameObject> menuRef = menu, buttonRef = engine_.find("MenuButton");
    run(1);

    // Asked for from game code in the middle of a frame.
    bool sameFrameUnchanged = false;
    // open() ran frame 1 and the run above was frame 2, so the request goes out in frame 3. The
    // old scene has to stay whole, and the load pending, until that frame ends.
    menu->getComponent<Tracker>()->onUpdate = [&] {
        if (sameFrameUnchanged || engine_.time().frameCount() != 3) return;
        engine_.loadScene("Game");
        sameFrameUnchanged = engine_.activeSceneName() == "Menu" && engine_.find("MenuRoot") &&
                             !engine_.find("Board") && engine_.sceneLoadPending();
    };
    events_.clear();
    run(1);

    EXPECT_TRUE(sameFrameUnchanged);
    EXPECT_EQ(engine_.activeSceneName(), "Game");
    EXPECT_FALSE(menuRef);
    EXPECT_FALSE(buttonRef);
    EXPECT_EQ(engine_.find("MenuRoot"), nullptr);
    ASSERT_NE(engine_.find("Board"), nullptr);
    for (const char* e : {"MenuRoot.onDisable", "MenuRoot.onDestroy", "MenuButton.onDisable",
                          "MenuButton.onDestroy", "Board.awake", "Board.onEnable", "Hand.awake",
                          "Hand.onEnable"})
        EXPECT_EQ(countOf(events_, e), 1u) << e;
    // The old scene is gone before the new one wakes, so an instance reference
    // cleared in onDestroy never clears its successor's.
    auto at = [&](const char* e) { return std::find(events_.begin(), events_.end(), e) - events_.begin(); };
    EXPECT_LT(std::max(at("MenuRoot.onDestroy"), at("MenuButton.onDestroy")), at("Board.awake"));
    // Four objects with two hooks each make 8, so no start hook ran in the loading frame.
    EXPECT_EQ(events_.size(), 8u);
    events_.clear();
    run(1);
    EXPECT_EQ(events_, (Events{"Board.start", "Hand.start"}));

    // Loading the scene again builds it afresh.
    Ptr<GameObject> boardRef = engine_.find("Board");
    open("Game");
    EXPECT_EQ(gameBuilds_, 2);
    EXPECT_FALSE(boardRef);
    EXPECT_NE(engine_.find("Board"), nullptr);
}

TEST_F(SceneTest, SurvivorsKeepTheirObjectsAndState) {
    open("Menu");
    GameObject* loader = engine_.addRoot(tracked("Loader", &events_));
    engine_.dontDestroyOnLoad(loader);
    // A child asked to survive leaves its parent for the roots.
    GameObject* music = engine_.find("MenuButton");
    engine_.dontDestroyOnLoad(music);
    EXPECT_EQ(music->parent(), nullptr);
    // Enough frames for the Loader to start and its routine to be ticking before the counts are
    // taken.
    run(5);
    auto* state = loader->getComponent<Tracker>();
    const int updatesBefore = state->updates, ticksBefore = state->routineTicks;

    events_.clear();
    open("Game");

    EXPECT_EQ(engine_.find("Loader"), loader);
    EXPECT_EQ(engine_.find("MenuButton"), music);
    EXPECT_EQ(engine_.find("MenuRoot"), nullptr);
    EXPECT_EQ(loader->getComponent<Tracker>(), state);
    // open() runs a single frame, so a survivor gets exactly one more update and one more tick.
    EXPECT_EQ(state->updates, updatesBefore + 1);
    EXPECT_EQ(state->routineTicks, ticksBefore + 1) << "its routine runs on through the load";
    for (const char* hook : {"awake", "onEnable", "start", "onDisable", "onDestroy"}) {
        EXPECT_EQ(countOf(events_, std::string("Loader.") + hook), 0u) << hook;
        EXPECT_EQ(countOf(events_, std::string("MenuButton.") + hook), 0u) << hook;
    }
    EXPECT_EQ(countOf(events_, "MenuRoot.onDestroy"), 1u);

    run(3);
    // One tick in the loading frame plus three here.
    EXPECT_EQ(state->routineTicks, ticksBefore + 4);
}

TEST_F(SceneTest, TheLoadedEventFiresWithTheNameOnceTheNewObjectsAreAwake) {
    open("Menu");
    std::vector<std::string> heard;
    bool boardAwake = false, menuGone = false;
    // Stores the name with the frame number: "Menu" took frame 1, so loading "Game" in the next
    // frame gives "Game@2".
    int id = engine_.onSceneLoaded([&](const std::string& name) {
        heard.push_back(name + "@" + std::to_string(engine_.time().frameCount()));
        boardAwake = countOf(events_, "Board.onEnable") == 1 && countOf(events_, "Hand.onEnable") == 1 &&
                     countOf(events_, "Board.start") == 0;
        menuGone = engine_.find("MenuRoot") == nullptr && engine_.activeSceneName() == name;
    });
    engine_.loadScene("Game");
    EXPECT_TRUE(heard.empty()) << "not before the end of the frame";
    run(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Game@2"}));
    EXPECT_TRUE(boardAwake);
    EXPECT_TRUE(menuGone);

    engine_.removeSceneLoadedListener(id);
    open("Menu");
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SceneTest, AnUnregisteredSceneLogsAnErrorAndKeepsTheCurrentOne) {
    open("Menu");
    Ptr<GameObject> menu = engine_.find("MenuRoot");
    bool heard = false;
    engine_.onSceneLoaded([&](const std::string&) { heard = true; });
    events_.clear();
    open("Nowhere");

    EXPECT_EQ(log_->count(LogLevel::Error, "'Nowhere'"), 1u);
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    EXPECT_TRUE(menu);
    EXPECT_EQ(countOf(events_, "MenuRoot.onDestroy"), 0u);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(engine_.sceneLoadPending());
    EXPECT_FALSE(engine_.hasScene("Nowhere"));
    EXPECT_TRUE(engine_.hasScene("Menu"));
}

// Stands for a process-wide field of the game, such as a bet.
int g_sharedBet = 500;
// Registered during static initialisation, before any test creates an Engine.
const bool g_sharedBetRegistered = StaticRegistry::add([] { g_sharedBet = 500; });

TEST_F(SceneTest, ANewEngineResetsRegisteredStatics) {
    ASSERT_TRUE(g_sharedBetRegistered);
    // The fixture's engine already exists, so only building another one can bring the value back
    // to 500.
    g_sharedBet = 2000;
    open("Menu");
    EXPECT_EQ(g_sharedBet, 2000) << "a scene load is not a new application";
    {
        // The newest engine becomes the current one and starts with no active scene and no
        // registrations from the fixture's engine.
        Engine fresh;
        EXPECT_EQ(g_sharedBet, 500);
        EXPECT_EQ(&Engine::current(), &fresh);
        EXPECT_EQ(fresh.activeSceneName(), "");
        EXPECT_FALSE(fresh.hasScene("Menu"));
    }
}

}  // namespace
}  // namespace vantor
