// Every picture the menu and its panels put on screen is one the artwork
// generator draws: a name it does not know stays a white square in the
// window, which no headless test would notice.
#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "frontend/art/ArtworkGenerator.h"
#include "frontend/slides/SlideArt.h"
#include "profile/StorageHandler.h"
#include "scenes/SceneCatalog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace vantor {
namespace {

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

TEST(MenuArtworkTest, EveryPictureOfTheMenuAndItsPanelsIsDrawnByTheGenerator) {
    test::TempDir data;
    StorageUtilities::StorageHandler::setDataFolder(data.path());
    HeadlessDriver d;
    SceneCatalog::registerAll(d.engine());
    ASSERT_TRUE(d.loadScene("Menu"));
    ASSERT_TRUE(d.click("NameSkipButton"));  // a new player's first question
    // The panels that build their rows when first shown.
    const std::pair<const char*, const char*> panels[] = {{"AchievementButton", "AchievementCloseButton"},
                                                          {"DailyQuestButton", "DailyQuestCloseButton"}};
    for (const auto& [open, close] : panels) {
        ASSERT_TRUE(d.click("AddChipsButton"));
        ASSERT_TRUE(d.click(open));
        d.step();
        ASSERT_TRUE(d.click(close));
    }
    d.runSeconds(4);  // the calendar has filled its tiles by now

    std::set<std::string> drawn;
    for (const std::string& n : ArtworkGenerator::spriteNames()) drawn.insert(n);
    for (const std::string& n : SlideArt::spriteNames()) drawn.insert(n);
    int pictures = 0;
    for (Image* image : d.engine().findObjectsOfType<Image>(true)) {
        if (!image->sprite) continue;
        ++pictures;
        EXPECT_TRUE(drawn.contains(image->sprite->name))
            << pathOf(image->gameObject()) << " shows \"" << image->sprite->name << "\", which nothing draws";
    }
    EXPECT_GT(pictures, 50);  // the rows, tiles and shortcuts were all there to look at
    StorageUtilities::StorageHandler::setDataFolder({});
}

}  // namespace
}  // namespace vantor
