/*
 * Checks how an avatar index becomes a picture and how the chooser in the menu is built, tinted
 * and updated. The first test drives a bare chooser object with no scene. The others share a
 * fixture that registers the same build callback under two scene names, so any difference between
 * the two comes from the scene's name. They put an index in the "DP" setting where needed, load a
 * scene, and then read the built objects through scene_.
 */
#include "profile/UserDP.h"

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SpriteRegistry.h"
#include "tests/profile/ProfileScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantor {
namespace {

using testsupport::ProfileScene;

TEST(UserDPTest, IndexOutsideTheAvatarsGivesTheFirstPicture) {
    Engine engine;
    UserDP pictures;
    EXPECT_EQ(pictures.getSprite(0), nullptr);  // no avatars at all

    pictures.avatars = UserDP::builtInAvatars();
    ASSERT_EQ(pictures.avatars.size(), 8u);
    struct Case {
        std::int32_t index;
        const char* expected;
    };
    // Eight avatars make 0 to 7 the valid range. The pairs -1/0 and 7/8 sit on either side of its
    // two edges, and an index outside it must fall back to avatar/0.
    for (const Case& c : {Case{-3, "avatar/0"}, Case{-1, "avatar/0"}, Case{0, "avatar/0"}, Case{5, "avatar/5"},
                          Case{7, "avatar/7"}, Case{8, "avatar/0"}, Case{1000, "avatar/0"}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(pictures.getSprite(c.index), SpriteRegistry::get(c.expected));
    }
}

class UserDPMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        driver_.registerScene("Menu", [this](Scene& s) { scene_.build(s); });
        driver_.registerScene("Game", [this](Scene& s) { scene_.build(s); });
    }
    void TearDown() override { Log::removeSink(log_); }

    Image* entryImage(std::size_t i) { return scene_.avatarList->child(i)->getComponent<Image>(); }

    HeadlessDriver driver_;
    ProfileScene scene_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(UserDPMenuTest, MenuBuildsOneEntryPerAvatarInOrder) {
    // The choice has to be stored before the scene loads, because the tint on entry 2 and the
    // panel picture are checked straight after the load.
    driver_.engine().settings().setInt("DP", 2);
    ASSERT_TRUE(driver_.loadScene("Menu"));
    ASSERT_EQ(scene_.avatarList->childCount(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        GameObject* entry = scene_.avatarList->child(i);
        EXPECT_EQ(entry->getComponent<Image>()->sprite, scene_.pictures->avatars[i]);
        EXPECT_EQ(entry->getComponent<AvatarItem>()->id, static_cast<std::int32_t>(i));
        EXPECT_EQ(entryImage(i)->color, i == 2 ? scene_.pictures->selectedItemColor : Color::white());
    }
    EXPECT_EQ(scene_.panelPicture->sprite, SpriteRegistry::get("avatar/2"));
}

TEST_F(UserDPMenuTest, OtherScenesBuildNoChooser) {
    ASSERT_TRUE(driver_.loadScene("Game"));
    EXPECT_EQ(scene_.avatarList->childCount(), 0u);
    // The instance must be set even where no entries are built.
    EXPECT_EQ(UserDP::instance.get(), scene_.pictures);
}

TEST_F(UserDPMenuTest, ChoosingAnAvatarStoresItTintsItAndShowsItAtOnce) {
    ASSERT_TRUE(driver_.loadScene("Menu"));
    ASSERT_TRUE(scene_.avatarList->child(4)->getComponent<Button>()->press());

    EXPECT_EQ(driver_.engine().settings().getInt("DP"), 4);
    EXPECT_TRUE(log_->contains("Setting DP:4"));
    // Going through the whole list also catches a tint left behind on an entry that is no longer
    // chosen.
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entryImage(i)->color, i == 4 ? Color(0.2f, 1, 0.2f, 1) : Color::white());
    }
    EXPECT_EQ(scene_.panelPicture->sprite, SpriteRegistry::get("avatar/4"));
    EXPECT_EQ(scene_.menuPicture->sprite, SpriteRegistry::get("avatar/4"));
}

TEST_F(UserDPMenuTest, StaleStoredIndexShowsTheFirstPictureAndTintsNothing) {
    // With entries 0 to 7, index 12 matches none, so no entry may be tinted although a picture is
    // still shown.
    driver_.engine().settings().setInt("DP", 12);
    ASSERT_TRUE(driver_.loadScene("Menu"));
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(entryImage(i)->color, Color::white());
    EXPECT_EQ(scene_.menuPicture->sprite, SpriteRegistry::get("avatar/0"));
}

}  // namespace
}  // namespace vantor
