// The scene loader: one for the whole run, the loading screen, and the
// backgrounds it paints.

#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "platform/ScreenAwake.h"
#include "profile/UserPrefs.h"
#include "scenes/LoaderObjects.h"
#include "shell/SceneController.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

// Two plain scenes, each with its own loader and a background of its own
// picture, so a painted background can be told from an untouched one.
class LoaderTest : public ::testing::Test {
protected:
    static constexpr const char* kOwnPicture = "test/own-background";

    void SetUp() override {
        Log::addSink(log_);
        for (const char* name : {"First", "Second"}) {
            driver_.registerScene(name, [](Scene& scene) {
                auto background = GameObject::create("Background");
                background->setTag(SceneController::BackTag);
                background->transform().size = {1280, 720};
                background->addComponent<Image>()->sprite = SpriteRegistry::get(kOwnPicture);
                scene.add(std::move(background));
                scene.add(makeLoader());
            });
        }
    }
    void TearDown() override { Log::removeSink(log_); }

    SpritePtr backgroundPicture() {
        GameObject* o = driver_.find("Background");
        return o ? o->getComponent<Image>()->sprite : nullptr;
    }
    bool loadingShown() {
        SceneController* loader = SceneController::instance.get();
        return loader && loader->loadingScreen && loader->loadingScreen->activeSelf();
    }

    HeadlessDriver driver_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(LoaderTest, TheFirstLoaderStaysAndEveryLaterOneRemovesItself) {
    EXPECT_FALSE(ScreenAwake::keepOn());
    ASSERT_TRUE(driver_.loadScene("First"));
    SceneController* first = SceneController::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ScreenAwake::keepOn());
    EXPECT_FALSE(loadingShown());

    for (const char* next : {"Second", "First", "Second"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(driver_.loadScene(next));
        EXPECT_EQ(SceneController::instance.get(), first);
        const auto loaders = driver_.engine().findGameObjectsWithTag(SceneController::kTag);
        ASSERT_EQ(loaders.size(), 1u);
        EXPECT_EQ(loaders.front(), &first->gameObject());
        EXPECT_FALSE(loadingShown());
    }
}

TEST_F(LoaderTest, LoadLevelShowsTheLoadingScreenUntilTheSceneHasArrived) {
    ASSERT_TRUE(driver_.loadScene("First"));
    SceneController* loader = SceneController::instance.get();
    ASSERT_NE(loader, nullptr);

    loader->LoadLevel("Second");
    EXPECT_TRUE(loader->isLoding);
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(driver_.engine().activeSceneName(), "First");
    EXPECT_EQ(driver_.engine().findWithTag(SceneController::kTag), &loader->gameObject());

    driver_.step();
    EXPECT_EQ(driver_.engine().activeSceneName(), "Second");
    EXPECT_FALSE(loader->isLoding);
    // The screen stays up until the routine has seen the notice.
    EXPECT_TRUE(loadingShown());
    driver_.step();
    EXPECT_FALSE(loadingShown());
}

TEST_F(LoaderTest, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
    ASSERT_TRUE(driver_.loadScene("First"));
    SceneController* loader = SceneController::instance.get();
    loader->LoadLevel("Nowhere");
    driver_.step(3);
    EXPECT_EQ(driver_.engine().activeSceneName(), "First");
    EXPECT_FALSE(loader->isLoding);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Nowhere"));
}

TEST_F(LoaderTest, EveryLoadPaintsTheChosenBackgroundOrKeepsTheSceneOwnOnFailure) {
    struct Case {
        std::int32_t stored;
        const char* expected;  // null: the scene's own picture, and the failure logged
    };
    const Case cases[] = {{0, "background/0"}, {2, "background/2"}, {5, "background/5"},
                          {6, nullptr},        {99, nullptr},
                          {-1, "background/0"}};  // a negative index is damage: the first, logged
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log_->clear();
        UserPrefs::setBackground(c.stored);
        // Directly through the engine as well as through the loader: both
        // raise the scene-loaded notice the loader listens for.
        if (first)
            ASSERT_TRUE(driver_.loadScene("First"));
        else
            SceneController::instance->LoadLevel(driver_.engine().activeSceneName() == "First" ? "Second" : "First");
        first = false;
        driver_.step(2);
        if (c.expected) {
            EXPECT_EQ(backgroundPicture(), SpriteRegistry::get(c.expected));
            EXPECT_FALSE(log_->contains("Exception :"));
        } else {
            EXPECT_EQ(backgroundPicture(), SpriteRegistry::get(kOwnPicture));
            EXPECT_TRUE(log_->contains(LogLevel::Error, "Exception :"));
        }
    }
}

// The real scenes: each carries a loader, and the one from the menu goes
// along to all of them.
using RealScenesLoaderTest = shelltest::ShellFixture;

TEST_F(RealScenesLoaderTest, TheMenuLoaderIsTheOneInEveryLaterScene) {
    UserPrefs::setBackground(3);
    openMenu();
    SceneController* first = SceneController::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().dontDestroyOnLoad());
    for (const char* name : {"SetupGame", "Game", "Scorecard", "CustomeTable", "MultiplayerGame", "SlideShow", "Menu"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(d().loadScene(name));
        EXPECT_EQ(SceneController::instance.get(), first);
        EXPECT_EQ(engine().findGameObjectsWithTag(SceneController::kTag).size(), 1u);
        const auto backgrounds = engine().findGameObjectsWithTag(SceneController::BackTag);
        ASSERT_FALSE(backgrounds.empty());
        for (GameObject* b : backgrounds) EXPECT_EQ(b->getComponent<Image>()->sprite, SpriteRegistry::get("background/3"));
    }
}

}  // namespace
}  // namespace vantor
