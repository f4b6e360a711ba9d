// The scene loader: one for the whole run, the loading screen, and the
// backgrounds it paints.

#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Scene.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/SpriteRegistry.h"
#include "platform/ScreenAwake.h"
#include "cards/UserPrefs.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ServiceObjects.h"
#include "shell/SceneController.h"
#include "tests/profile/ShownToasts.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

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

// A database another program locks during play: the session goes on in
// memory, the player is told once, and what changed is written back when the
// lock goes.
TEST(LoaderSavingTest, ALockedDiskIsToldOnceAndTheSessionIsWrittenBackWhenItAnswers) {
    test::TempDir dir;
    const std::filesystem::path path = dir.path() / "prefs.sqlite";
    { SqliteSettingsStore seed(path); seed.setInt("coins", 10); }

    auto now = std::chrono::steady_clock::time_point{};
    SqliteSettingsStore::Options options;
    options.clock = [&now] { return now; };
    options.busyTimeoutMs = 20;
    options.retryBusyTimeoutMs = 5;
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    sqlite3* locker = nullptr;
    {
        HeadlessDriver driver(EngineOptions{std::make_unique<SqliteSettingsStore>(path, options), std::nullopt});
        ServiceObjects::registerMessageTemplate();
        driver.registerScene("First", [](Scene& scene) { scene.add(makeLoader()); });
        ASSERT_TRUE(driver.loadScene("First"));
        driver.step(10);
        EXPECT_TRUE(testsupport::shownToasts(driver.engine()).empty());

        ASSERT_EQ(sqlite3_open(path.c_str(), &locker), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        driver.engine().settings().setInt("coins", 99);
        ASSERT_TRUE(driver.engine().settings().savingPaused());
        driver.step();
        auto toasts = testsupport::shownToasts(driver.engine());
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0].text, SceneController::kSavingPausedText);

        for (int i = 0; i < 5; ++i) {
            now += std::chrono::seconds(2);
            driver.step(30);
        }
        EXPECT_TRUE(driver.engine().settings().savingPaused());
        EXPECT_EQ(driver.engine().settings().getInt("coins"), 99);
        // Still the one toast of this outage (on screen for 3 s of the 2.5
        // played), though the disk was tried again.
        EXPECT_EQ(testsupport::shownToasts(driver.engine()).size(), 1u);

        sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
        locker = nullptr;
        now += std::chrono::seconds(61);
        driver.step();  // no write needed: the loader asks the store to try
        EXPECT_FALSE(driver.engine().settings().savingPaused());
    }
    Log::removeSink(log);
    if (locker) sqlite3_close(locker);
    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.getInt("coins"), 99);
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
