/*
 * Builds small scenes of images, masks and texts, draws them into a memory surface and checks
 * single pixels or counts of light ones. Each fixture test adds objects under a blue background
 * that fills the 1280x720 canvas, calls draw(), and only then reads the surface, since changes to
 * the scene reach it at the next draw. Positions are offsets from the parent's centre with y
 * growing downwards, so a child of the background at (-300, 0) is centred on pixel (340, 360). The
 * last test stands apart and checks the error given when no font is found.
 */
#include "frontend/SceneRenderer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "frontend/DrawList.h"
#include "frontend/FontLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Pixel {
    int r, g, b;
};

// SDL's software renderer drawing into a canvas-sized surface: the same
// drawing code as the window's, without a display.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which is
        // what at() relies on when it reads them by index.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        std::string error;
        fonts_ = FontLibrary::open(error);
        ASSERT_NE(fonts_, nullptr) << error;
        // Made last because it is handed the renderer and the fonts, and so needs both to exist.
        scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
        background_ = addImage(nullptr, "Background", {640, 360, 0}, {1280, 720}, Color::rgb(0, 0, 255));
    }
    // Runs in the reverse order of SetUp, as the scene renderer was built on the fonts and the SDL
    // renderer, and that one draws into the surface. The null checks are for a SetUp that stopped
    // early: TearDown is still called then.
    void TearDown() override {
        scene_.reset();
        fonts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    GameObject* addImage(GameObject* parent, const std::string& name, Vector3 position, Vector2 size,
                         Color color = Color::white()) {
        auto o = GameObject::create(name);
        o->transform().localPosition = position;
        o->transform().size = size;
        o->addComponent<Image>()->color = color;
        // The parent or the engine takes ownership; the pointer returned is only for setting the
        // object up further.
        return parent ? parent->addChild(std::move(o)) : engine_.addRoot(std::move(o));
    }
    Text* addText(GameObject* parent, Vector3 position, Vector2 size, const std::string& value, TextAlignment a) {
        GameObject* o = parent->addChild(GameObject::create("Label"));
        o->transform().localPosition = position;
        o->transform().size = size;
        auto* t = o->addComponent<Text>();
        t->text = value;
        t->fontSize = 32;
        t->color = Color::white();
        t->alignment = a;
        return t;
    }

    void draw() {
        DrawList list;
        list.build(engine_);
        scene_->draw(list);
        // SDL may queue drawing commands; without the flush the surface could still lack some of
        // them when at() reads it.
        SDL_RenderFlush(renderer_);
    }
    Pixel at(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than width times 4. Nothing checks the
        // range: x must stay below 1280 and y below 720.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
    // White-ish text pixels over the blue background inside [x0, x1) x [y0, y1).
    int lightPixels(int x0, int y0, int x1, int y1) const {
        // Red tells text from background, being 0 in the blue and 255 in white. The threshold of
        // 128 leaves out the faint edge pixels of the letters.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y).r > 128) ++n;
        return n;
    }

    Engine engine_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    GameObject* background_ = nullptr;
};

TEST_F(SceneRendererTest, FlatRectanglesTakeTheirColourAndAlpha) {
    addImage(background_, "Red", {-300, 0, 0}, {100, 100}, Color::rgb(255, 0, 0));
    addImage(background_, "HalfWhite", {0, 0, 0}, {100, 100}, Color(1, 1, 1, 0.5f));
    draw();
    const Pixel red = at(340, 360);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.b, 0);
    const Pixel half = at(640, 360);  // white at half over blue
    // Half of white's 255 over a red of 0 gives about 128, while blue is 255 in both and stays so.
    // The 3 levels allow for rounding.
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 255, 3);
    const Pixel outside = at(100, 100);
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0);
}

TEST_F(SceneRendererTest, SpritesAreScaledTintedAndTurned) {
    // Two pixels side by side: left white, right black.
    auto sprite = Sprite::named("test/two");
    sprite->width = 2;
    sprite->height = 1;
    sprite->pixels = {255, 255, 255, 255, 0, 0, 0, 255};
    GameObject* plain = addImage(background_, "Plain", {-300, 0, 0}, {200, 100});
    plain->getComponent<Image>()->sprite = sprite;
    GameObject* tinted = addImage(background_, "Tinted", {0, -200, 0}, {200, 100}, Color::rgb(255, 0, 0));
    tinted->getComponent<Image>()->sprite = sprite;
    GameObject* turned = addImage(background_, "Turned", {300, 0, 0}, {200, 100});
    turned->getComponent<Image>()->sprite = sprite;
    turned->transform().rotate({0, 0, 90});
    draw();

    // The picture spans x 240 to 440. Both samples lie at the middle of a half, 50 pixels from the
    // seam at 340, where scaling might mix the two colours.
    EXPECT_GT(at(290, 360).r, 200);  // left half of the plain picture
    EXPECT_LT(at(390, 360).r, 60);   // right half
    EXPECT_GT(at(590, 160).r, 200);  // tinted: white became red
    EXPECT_LT(at(590, 160).g, 60);
    // Turned a quarter clockwise (y grows downwards): the left half is now on top.
    EXPECT_GT(at(940, 300).r, 200);
    // The box is centred on (940, 360) and, once turned, spans y 260 to 460 instead of 310 to 410,
    // so both samples fall inside it, one on each side of the middle.
    EXPECT_LT(at(940, 420).r, 60);
    EXPECT_EQ(at(940, 300 - 60).b, 255);  // taller than wide now: above it is background
}

TEST_F(SceneRendererTest, FilledImagesShowOnlyTheirShare) {
    GameObject* bar = addImage(background_, "Bar", {0, 0, 0}, {400, 40}, Color::rgb(255, 0, 0));
    bar->getComponent<Image>()->type = ImageType::Filled;
    bar->getComponent<Image>()->setFillAmount(0.25f);
    GameObject* column = addImage(background_, "Column", {0, 200, 0}, {40, 100}, Color::rgb(255, 0, 0));
    column->getComponent<Image>()->type = ImageType::Filled;
    column->getComponent<Image>()->fillMethod = FillMethod::Vertical;
    column->getComponent<Image>()->setFillAmount(0.5f);
    draw();
    // The bar spans x 440 to 840, and a quarter of its 400 pixels ends at 540: 450 is filled, 560
    // is not.
    EXPECT_EQ(at(450, 360).r, 255);  // bar: the first quarter from the left
    EXPECT_EQ(at(560, 360).r, 0);
    // The column spans y 510 to 610 and is filled down to 560, between the two samples.
    EXPECT_EQ(at(640, 530).r, 255);  // column: the upper half
    EXPECT_EQ(at(640, 590).r, 0);
}

TEST_F(SceneRendererTest, MasksClipWhatLiesUnderThem) {
    // Clear, so that the view itself leaves no colour and red can only come from its children.
    GameObject* view = addImage(background_, "View", {0, 0, 0}, {200, 200}, Color::clear());
    view->addComponent<RectMask>();
    addImage(view, "Row", {0, 0, 0}, {600, 50}, Color::rgb(255, 0, 0));
    GameObject* far = addImage(view, "Far", {0, 300, 0}, {50, 50}, Color::rgb(255, 0, 0));
    (void)far;
    draw();
    EXPECT_EQ(at(640, 360).r, 255);
    // The view spans x 540 to 740 and the row, unclipped, 340 to 940. So 545 lies just inside the
    // mask, while 530 and 760 would be red without it.
    EXPECT_EQ(at(545, 360).r, 255);
    EXPECT_EQ(at(530, 360).r, 0);  // outside the view
    EXPECT_EQ(at(760, 360).r, 0);
    EXPECT_EQ(at(640, 660).r, 0);  // wholly outside: not drawn at all
}

TEST_F(SceneRendererTest, TextsSitWhereTheirAlignmentPutsThem) {
    addText(background_, {0, -200, 0}, {600, 100}, "Left", TextAlignment::MiddleLeft);
    addText(background_, {0, 0, 0}, {600, 100}, "Right", TextAlignment::MiddleRight);
    addText(background_, {0, 200, 0}, {600, 200}, "Top", TextAlignment::UpperCenter);
    draw();
    // Box x: 340..940.
    EXPECT_GT(lightPixels(340, 110, 500, 210), 50);
    // The rest of the same box must be empty, which rules out a centred or right-aligned text as
    // well as one that is merely too wide.
    EXPECT_EQ(lightPixels(500, 110, 940, 210), 0);
    EXPECT_GT(lightPixels(780, 310, 940, 410), 50);
    EXPECT_EQ(lightPixels(340, 310, 780, 410), 0);
    EXPECT_GT(lightPixels(540, 460, 740, 520), 50);
    EXPECT_EQ(lightPixels(340, 520, 940, 660), 0);
}

TEST_F(SceneRendererTest, LongTextsWrapInsideTheirWidthAndAtLineBreaks) {
    Text* wrapped =
        addText(background_, {0, -150, 0}, {300, 200}, "one two three four five six", TextAlignment::UpperLeft);
    Text* broken = addText(background_, {0, 150, 0}, {900, 200}, "first\nsecond", TextAlignment::UpperLeft);
    (void)wrapped;
    (void)broken;
    draw();
    // Wrapped: nothing right of the 300-pixel box (x 490..790), more than one line.
    EXPECT_EQ(lightPixels(795, 110, 1280, 310), 0);
    // The box starts at y 110 and the font size is 32, so light pixels from 150 down belong to a
    // second line.
    EXPECT_GT(lightPixels(490, 150, 790, 200), 20);
    // Broken: a second line below the first.
    EXPECT_GT(lightPixels(190, 410, 1090, 445), 20);
    EXPECT_GT(lightPixels(190, 450, 1090, 490), 20);
}

TEST_F(SceneRendererTest, PicturesWithoutPixelsAreOfferedToThePictureSourceWhileTheyHaveNone) {
    auto sprite = Sprite::named("test/late");
    GameObject* o = addImage(background_, "Late", {0, 0, 0}, {100, 100});
    o->getComponent<Image>()->sprite = sprite;
    std::vector<std::string> asked;
    bool fill = true;
    scene_->setPictureSource([&](const std::vector<SpritePtr>& missing) {
        for (const auto& s : missing) asked.push_back(s->name);
        if (!fill) return;
        sprite->width = sprite->height = 1;
        sprite->pixels = {0, 255, 0, 255};
    });
    draw();
    EXPECT_EQ(asked, (std::vector<std::string>{"test/late"}));
    EXPECT_EQ(at(640, 360).g, 255);  // drawn in the same frame
    draw();
    EXPECT_EQ(asked.size(), 1u) << "offered again with its pixels there";

    // Pixels given back (a picture no screen held for a while): offered
    // again, and while the source does not fill it, at every frame.
    sprite->pixels.clear();
    fill = false;
    draw();
    draw();
    // One from the first draw, none from the second, and one from each of the two draws without
    // pixels.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(at(640, 360).r, 255);  // without pixels: a flat rectangle in its colour
    fill = true;
    draw();
    EXPECT_EQ(at(640, 360).g, 255);
}

TEST(FontLibraryTest, MissingFontsNameThePackageThatBringsThem) {
    std::string error;
    FontLocator::Options folderOnly;
    folderOnly.folder = "/nonexistent/vantor-fonts";
    // With fontconfig off and a folder that does not exist, the fonts installed on the machine
    // cannot make this open succeed.
    folderOnly.useFontconfig = false;
    FontLocator nowhere(folderOnly);
    auto fonts = FontLibrary::open(error, nowhere);
    EXPECT_EQ(fonts, nullptr);
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_NE(error.find("DejaVu Sans"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantor
