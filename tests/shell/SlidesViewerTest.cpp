// The slide show through its real scene: the button labels along a series,
// a series of one picture, leaving past either end, and choosing the other
// series from the menu.

#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "scenes/SlideShowScene.h"
#include "shell/SceneController.h"
#include "shell/SlideDeck.h"
#include "shell/SlideShowContents.h"
#include "shell/SlidesViewer.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vantor {
namespace {

// Searches the scene's roots in order and returns the first contents found, or null when no root
// holds any. The one-picture scene below uses the result unchecked, so it relies on
// SlideShowScene::build having made one.
SlideShowContents* contentsIn(Scene& scene) {
    for (auto& root : scene.roots())
        if (auto* c = root->getComponentInChildren<SlideShowContents>(true)) return c;
    return nullptr;
}

class SlidesViewerTest : public shelltest::ShellFixture {
protected:
    // The base SetUp runs first, then the three scenes are registered by name. The tests pick one
    // through open() or, for "SlideShow", through the menu's buttons.
    void SetUp() override {
        ShellFixture::SetUp();
        engine().registerScene("SlideShow", &SlideShowScene::build);
        // The real scene with a how-to-play series of a single picture.
        engine().registerScene("OnePictureSlideShow", [](Scene& scene) {
            // The build has to come first: it makes the contents whose list is then replaced by a
            // single sprite.
            SlideShowScene::build(scene);
            contentsIn(scene)->howToPlaySlides = {SpriteRegistry::get(SlideDeck::howToPlayName(0))};
        });
        // The real scene without its loader object.
        engine().registerScene("SlideShowWithoutLoader", [](Scene& scene) {
            SlideShowScene::build(scene);
            // Held by reference, so the erase below takes the loader out of the scene's own list
            // and not out of a copy.
            auto& roots = scene.roots();
            std::erase_if(roots, [](const auto& r) { return r->name() == "SceneController"; });
        });
    }

    // Looked up afresh on each call, so no test keeps a pointer to the viewer of a scene that has
    // since been replaced.
    SlidesViewer* viewer() { return engine().findObjectOfType<SlidesViewer>(); }
    // What the buttons' labels read.
    std::string label(const char* button) {
        // A missing button or text gives "", so it shows up as a failed comparison of labels and
        // not as a crash.
        GameObject* o = d().find(button);
        Text* t = o ? o->getComponentInChildren<Text>() : nullptr;
        return t ? t->text : "";
    }
    std::pair<std::string, std::string> labels() { return {label("PreviousButton"), label("NextButton")}; }
    std::string shown() {
        auto* image = d().findComponent<Image>("SlideShow");
        return image && image->sprite ? image->sprite->name : "";
    }

    // The series number is static and outlives a scene, so it is set before the load for the new
    // scene to find.
    void open(const std::string& sceneName, int series) {
        SlideShowContents::slideShowNumber = series;
        ASSERT_TRUE(d().loadScene(sceneName));
        ASSERT_NE(viewer(), nullptr);
    }
};

TEST_F(SlidesViewerTest, ButtonsReadMenuOnlyAtTheEndsOfTheSeries) {
    struct Case {
        const char* scene;
        int series;
        int count;
        const char* prefix;
    };
    // The one-picture row makes the same picture both first and last, the case where the two label
    // rules meet.
    const Case cases[] = {{"SlideShow", SlideShowContents::kHowToPlay, SlideDeck::kHowToPlayCount, "slide/howto/"},
                          {"SlideShow", SlideShowContents::kAbout, SlideDeck::kAboutCount, "slide/about/"},
                          {"OnePictureSlideShow", SlideShowContents::kHowToPlay, 1, "slide/howto/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " series " + std::to_string(c.series));
        open(c.scene, c.series);
        ASSERT_EQ(viewer()->slides.size(), static_cast<std::size_t>(c.count));
        // Every pass checks picture i and then presses Next, so the viewer's number has to keep
        // step with i.
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            EXPECT_EQ(viewer()->slideNumber, i);
            EXPECT_EQ(shown(), c.prefix + std::to_string(i));
            // With a count of 1, i = 0 is both first and last: previous becomes "Previous" and
            // next becomes "Menu".
            const bool first = i == 0, last = i == c.count - 1;
            // The last picture wins when a series has only one.
            const std::string previous = first && !last ? "Menu" : "Previous";
            const std::string next = last ? "Menu" : "Next";
            EXPECT_EQ(labels(), std::make_pair(previous, next));
            // Next on the last picture would leave for the menu, and the walk back below still
            // needs this viewer.
            if (!last) {
                ASSERT_TRUE(d().click("NextButton"));
            }
        }
        // And back again to the first.
        for (int i = c.count - 1; i > 0; --i) ASSERT_TRUE(d().click("PreviousButton"));
        EXPECT_EQ(viewer()->slideNumber, 0);
        EXPECT_EQ(shown(), std::string(c.prefix) + "0");
    }
}

TEST_F(SlidesViewerTest, PastEitherEndTheLoaderTakesItBackToTheMenu) {
    struct Case {
        const char* scene;
        int forwards;  // Next presses before the one that leaves
        const char* button;
    };
    // Count - 1 presses of Next stand on the last picture, so the press after them leaves. A
    // single picture needs no presses before leaving by either button.
    const Case cases[] = {{"SlideShow", 0, "PreviousButton"},
                          {"SlideShow", SlideDeck::kHowToPlayCount - 1, "NextButton"},
                          {"OnePictureSlideShow", 0, "PreviousButton"},
                          {"OnePictureSlideShow", 0, "NextButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button + " after " + std::to_string(c.forwards));
        open(c.scene, SlideShowContents::kHowToPlay);
        for (int i = 0; i < c.forwards; ++i) ASSERT_TRUE(d().click("NextButton"));
        const int before = viewer()->slideNumber;
        // Kept to compare at the end: the loader that takes the show to the menu must still be the
        // current instance there.
        SceneController* loader = SceneController::instance.get();
        ASSERT_NE(loader, nullptr);
        // Must be false beforehand, or the check after the click would not prove that the click
        // began the load.
        ASSERT_FALSE(loader->isLoding);

        ASSERT_TRUE(d().click(c.button));
        // The picture stays; the loader has the menu on its way behind its screen.
        EXPECT_EQ(viewer()->slideNumber, before);
        EXPECT_TRUE(loader->isLoding);
        EXPECT_TRUE(loadingScreenShown());
        ASSERT_TRUE(arriveAt("Menu"));
        EXPECT_EQ(SceneController::instance.get(), loader);
    }
}

TEST_F(SlidesViewerTest, WithoutALoaderTheMenuLoadsDirectlyWithAWarning) {
    open("SlideShowWithoutLoader", SlideShowContents::kHowToPlay);
    // Confirms that the scene really came up without a loader, which the rest of the test depends
    // on.
    ASSERT_EQ(SceneController::instance.get(), nullptr);
    ASSERT_TRUE(d().click("PreviousButton"));
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "no scene loader"));
    // The scene name is checked only after one step, with no loading screen to wait for as in the
    // test above.
    d().step();
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(SlidesViewerTest, TheAboutSeriesOpenedAfterHowToPlayStartsAtItsFirstPicture) {
    openMenu();
    ASSERT_TRUE(d().click("HowToPlayButton"));
    ASSERT_TRUE(arriveAt("SlideShow"));
    ASSERT_EQ(shown(), SlideDeck::howToPlayName(0));
    // The first count - 1 presses reach the last picture and the final one leaves, hence the full
    // count here.
    for (int i = 0; i < SlideDeck::kHowToPlayCount; ++i) ASSERT_TRUE(d().click("NextButton"));
    ASSERT_TRUE(arriveAt("Menu"));

    ASSERT_TRUE(d().click("AboutButton"));
    ASSERT_TRUE(arriveAt("SlideShow"));
    // The previous show was left on its last picture, so a number carried over between shows would
    // be caught here.
    EXPECT_EQ(viewer()->slideNumber, 0);
    EXPECT_EQ(viewer()->slides.size(), static_cast<std::size_t>(SlideDeck::kAboutCount));
    EXPECT_EQ(shown(), SlideDeck::aboutName(0));
    EXPECT_EQ(labels(), std::make_pair(std::string("Menu"), std::string("Next")));
}

TEST_F(SlidesViewerTest, AnUnknownSeriesNumberShowsHowToPlay) {
    // 7 is neither series number; the viewer must warn, naming the number, and fall back to the
    // how-to-play pictures.
    open("SlideShow", 7);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "unknown slide show 7"));
    EXPECT_EQ(shown(), SlideDeck::howToPlayName(0));
}

}  // namespace
}  // namespace vantor
