#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "frontend/DamageRegion.h"
#include "frontend/DrawList.h"
#include "frontend/FontLibrary.h"
#include "frontend/FrameLoop.h"
#include "frontend/InputRouter.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    int red(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Without the logical size, all of the output is read, the bars too.
Picture readBack(SDL_Renderer* renderer, int w, int h, bool whole) {
    Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    if (whole) SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), w * 4);
    if (whole) SDL_RenderSetLogicalSize(renderer, Window::kCanvasWidth, Window::kCanvasHeight);
    return p;
}

// The canvas picture stretched to w x h, filtered as a scaled copy is
// (linear, pixel centres), for the window's picture as it was before texts
// were drawn at the window's scale.
Picture upscaled(const Picture& canvas, int w, int h) {
    Picture out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = std::clamp((x + 0.5f) * canvas.width / w - 0.5f, 0.0f, canvas.width - 1.0f);
            const float fy = std::clamp((y + 0.5f) * canvas.height / h - 0.5f, 0.0f, canvas.height - 1.0f);
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const int x1 = std::min(x0 + 1, canvas.width - 1), y1 = std::min(y0 + 1, canvas.height - 1);
            const float ax = fx - x0, ay = fy - y0;
            for (int c = 0; c < 4; ++c) {
                const float top = canvas.at(x0, y0)[c] * (1 - ax) + canvas.at(x1, y0)[c] * ax;
                const float bottom = canvas.at(x0, y1)[c] * (1 - ax) + canvas.at(x1, y1)[c] * ax;
                out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
            }
        }
    return out;
}

// White letters on black inside [x0, x1) x [y0, y1): how many pixels are
// ink, how many lie between ink and background (a blurred edge has more),
// and the box around the ink.
struct Ink {
    int ink = 0;
    int between = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Ink inkIn(const Picture& p, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int v = p.red(x, y);
            if (v > 32 && v < 223) ++ink.between;
            if (v <= 127) continue;
            ++ink.ink;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class SharpTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string error;
        fonts_ = FontLibrary::open(error);
        ASSERT_NE(fonts_, nullptr) << error;

        auto table = GameObject::create("Table");
        table->transform().localPosition = {640, 360, 0};
        table->transform().size = {1280, 720};
        table->addComponent<Image>()->color = Color::rgb(0, 0, 0);
        GameObject* root = engine_.addRoot(std::move(table));
        label(root, {0, -80, 0}, {800, 160}, "Vantor", 80);
        // A name cut by the mask of the box it sits in: x 220..420, y 510..610.
        GameObject* box = root->addChild(GameObject::create("Box"));
        box->transform().localPosition = {-320, 200, 0};
        box->transform().size = {200, 100};
        box->addComponent<RectMask>();
        label(box, {0, 0, 0}, {600, 100}, "WWWWWWWWWWWW", 48);
        // A table text under a dialog drawn over it: x 900..1180, y 520..620.
        label(root, {400, 210, 0}, {300, 80}, "Covered", 48);
        auto dialog = GameObject::create("Dialog");
        dialog->transform().localPosition = {1040, 570, 0};
        dialog->transform().size = {280, 100};
        dialog->addComponent<Image>()->color = Color::rgb(60, 90, 120);
        engine_.addRoot(std::move(dialog));
    }

    void label(GameObject* parent, Vector3 position, Vector2 size, const std::string& value, int fontSize) {
        GameObject* o = parent->addChild(GameObject::create("Label"));
        o->transform().localPosition = position;
        o->transform().size = size;
        auto* t = o->addComponent<Text>();
        t->text = value;
        t->fontSize = fontSize;
        t->bold = true;
        t->wrap = false;
        t->color = Color::white();
        t->alignment = TextAlignment::MiddleCenter;
    }

    std::unique_ptr<Window> open(int width, int height) {
        WindowOptions options;
        options.hidden = true;
        options.allowOffscreen = true;
        options.width = width;
        options.height = height;
        std::string error;
        std::unique_ptr<Window> window = Window::open(options, error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }

    // The frame as the window shows it, and the canvas as a screenshot
    // draws it.
    Picture windowPicture(Window& window, SceneRenderer& renderer) {
        DrawList list;
        list.build(engine_);
        window.beginFrame();
        renderer.draw(list);
        window.finishFrame();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window.renderer(), &w, &h);
        Picture p = readBack(window.renderer(), w, h, true);
        window.present();
        return p;
    }
    Picture canvasPicture(Window& window, SceneRenderer& renderer) {
        DrawList list;
        list.build(engine_);
        window.beginFrame(true);
        EXPECT_TRUE(window.drawingIntoCanvas());
        renderer.draw(list);
        Picture p = readBack(window.renderer(), Window::kCanvasWidth, Window::kCanvasHeight, false);
        window.finishFrame();
        window.present();
        return p;
    }

    Engine engine_;
    std::unique_ptr<FontLibrary> fonts_;
};

// In a window larger than the canvas the letters are drawn at the window's
// scale: their edges are as crisp as the canvas's own, where the canvas
// stretched into the window blurs them over one and a half pixels. Layout,
// masks and what covers them stay those of the canvas; with bars where the
// window's shape differs.
TEST_F(SharpTextTest, InALargerWindowTextsAreDrawnAtTheWindowsScale) {
    struct Case {
        int width, height;
        int top;  // of the canvas's place in the window
    };
    for (const Case& c : {Case{1920, 1080, 0}, Case{1920, 1200, 60}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::unique_ptr<Window> window = open(c.width, c.height);
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window->renderer(), &w, &h);
        if (w != c.width || h != c.height) GTEST_SKIP() << "the window came out " << w << "x" << h;
        SceneRenderer renderer(window->renderer(), *fonts_);
        EXPECT_TRUE(window->finerThanCanvas());
        const Picture canvas = canvasPicture(*window, renderer);
        const Picture shown = windowPicture(*window, renderer);
        constexpr float kScale = 1.5f;
        const auto px = [](int canvasUnits) { return static_cast<int>(std::lround(canvasUnits * kScale)); };

        // The big label, box x 240..1040, y 200..360.
        const Ink before = inkIn(canvas, 240, 200, 1040, 360);
        ASSERT_GT(before.ink, 2000);
        Picture stretched = upscaled(canvas, px(1280), px(720));
        const Ink blurred = inkIn(stretched, px(240), px(200), px(1040), px(360));
        const Ink sharp = inkIn(shown, px(240), c.top + px(200), px(1040), c.top + px(360));
        ASSERT_GT(sharp.ink, 0);
        const double blurredEdge = static_cast<double>(blurred.between) / blurred.ink;
        const double sharpEdge = static_cast<double>(sharp.between) / sharp.ink;
        EXPECT_LT(sharpEdge, blurredEdge * 0.5) << "edge pixels a pixel of ink: " << sharpEdge << " drawn, "
                                                 << blurredEdge << " stretched";
        // As crisp as at the canvas's own size (edges grow with the
        // letters' outline, ink with their area).
        EXPECT_LT(sharpEdge, static_cast<double>(before.between) / before.ink);
        EXPECT_NEAR(sharp.left, px(before.left), 3);
        EXPECT_NEAR(sharp.right, px(before.right + 1) - 1, 3);
        EXPECT_NEAR(sharp.top - c.top, px(before.top), 3);
        EXPECT_NEAR(sharp.bottom - c.top, px(before.bottom + 1) - 1, 3);
        EXPECT_NEAR(sharp.ink, before.ink * kScale * kScale, before.ink * 0.1);

        // Cut by its mask at the mask's edges, x 220..420.
        const Ink cut = inkIn(shown, 0, c.top + px(505), px(640), c.top + px(615));
        ASSERT_GT(cut.ink, 0);
        EXPECT_GE(cut.left, px(220));
        EXPECT_LE(cut.right, px(420));
        EXPECT_LE(cut.left, px(220) + 2);
        EXPECT_GE(cut.right, px(420) - 3);

        // The dialog covers the table's text under it, in its own colour.
        int off = 0;
        for (int y = c.top + px(520) + 1; y < c.top + px(620) - 1; ++y)
            for (int x = px(900) + 1; x < px(1180) - 1; ++x) {
                const std::uint8_t* p = shown.at(x, y);
                off += p[0] != 60 || p[1] != 90 || p[2] != 120;
            }
        EXPECT_EQ(off, 0) << "pixels of the dialog not in its colour";

        // Black bars above and below the canvas's place.
        int lit = 0;
        for (int y = 0; y < c.top; ++y)
            for (int x = 0; x < c.width; x += 7) lit += shown.red(x, y) != 0 || shown.red(x, c.height - 1 - y) != 0;
        EXPECT_EQ(lit, 0);
    }
}

// While a card moves over the sharp label only what it crosses is drawn and
// copied into the window, and that looks as the whole frame drawn again:
// the label cut at the part's edges, the card over it.
TEST_F(SharpTextTest, AFrameDrawnInPartKeepsTheSharpTextAsTheWholeFrame) {
    std::unique_ptr<Window> window = open(1920, 1080);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window->renderer(), &w, &h);
    if (w != 1920 || h != 1080) GTEST_SKIP() << "the window came out " << w << "x" << h;
    auto card = GameObject::create("Card");
    card->transform().localPosition = {500, 260, 0};
    card->transform().size = {80, 116};
    card->addComponent<Image>()->color = Color::rgb(200, 30, 30);
    GameObject* flying = engine_.addRoot(std::move(card));

    SceneRenderer renderer(window->renderer(), *fonts_);
    DamageRegion damage;
    const auto frame = [&](bool whole) {
        DrawList list;
        list.build(engine_);
        if (whole) damage.forget();
        const std::optional<SDL_Rect> changed = damage.advance(list);
        window->beginFrame();
        const std::optional<SDL_Rect> area = changed ? window->partialArea(*changed) : std::nullopt;
        renderer.draw(list, area ? &*area : nullptr);
        window->finishFrame(area ? &*area : nullptr);
        Picture p = readBack(window->renderer(), w, h, true);
        window->present();
        return std::make_pair(area, p);
    };
    frame(true);
    flying->transform().localPosition = {563, 281, 0};
    const auto [area, partial] = frame(false);
    ASSERT_TRUE(area.has_value());
    // The part cuts the label: it begins inside the letters' box.
    EXPECT_GT(area->x, 240);
    EXPECT_LT(area->x + area->w, 1040);
    const auto [again, whole] = frame(true);
    EXPECT_FALSE(again.has_value());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differ += partial.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differ, 0u);
    // And the card lies over the letters there.
    const std::uint8_t* middle = whole.at(563 * 3 / 2, 281 * 3 / 2);
    EXPECT_EQ(middle[0], 200);
    EXPECT_EQ(middle[1], 30);
}

// The first frame, drawn ahead into a canvas-sized picture, is coarser than
// a larger window's frames: the loop draws the next one whole, at the
// window's scale, though nothing changed; in a window of the canvas's size
// the picture stays until something does.
TEST_F(SharpTextTest, TheFirstPictureOfALargerWindowIsFollowedByAFrameAtItsScale) {
    struct Case {
        int width, height;
        std::uint64_t presents;
    };
    for (const Case& c : {Case{1920, 1080, 2}, Case{1280, 720, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::unique_ptr<Window> window = open(c.width, c.height);
        ASSERT_NE(window, nullptr);
        SceneRenderer renderer(window->renderer(), *fonts_);
        InputRouter input(engine_);
        const DrawList shown = FrameLoop::runFirstFrame(engine_);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, Window::kCanvasWidth, Window::kCanvasHeight, 32,
                                                              SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        FrameLoop loop(engine_, *window, renderer, input, nullptr);
        FrameLoop::Options options;
        options.firstFrameRun = true;
        options.firstPicture = picture;
        options.firstPictureSignature = shown.signature();
        options.quitAfter = 0.2;  // a still scene: the loop waits out the rest
        const FrameLoop::Stats stats = loop.run(options);
        SDL_FreeSurface(picture);
        EXPECT_EQ(stats.presents, c.presents);
    }
}

// A window of the canvas's size or smaller shows the canvas as before: at
// exactly its size pixel for pixel, and nothing is drawn at a finer scale.
TEST_F(SharpTextTest, AWindowOfTheCanvasSizeShowsTheCanvasPixelForPixel) {
    for (const SDL_Point size : {SDL_Point{1280, 720}, SDL_Point{1152, 648}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        std::unique_ptr<Window> window = open(size.x, size.y);
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window->renderer(), &w, &h);
        if (w != size.x || h != size.y) GTEST_SKIP() << "the window came out " << w << "x" << h;
        SceneRenderer renderer(window->renderer(), *fonts_);
        EXPECT_FALSE(window->finerThanCanvas());
        const Picture canvas = canvasPicture(*window, renderer);
        const Picture shown = windowPicture(*window, renderer);
        if (size.x != Window::kCanvasWidth) continue;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < canvas.rgba.size(); i += 4)
            differ += canvas.rgba[i] != shown.rgba[i] || canvas.rgba[i + 1] != shown.rgba[i + 1] ||
                      canvas.rgba[i + 2] != shown.rgba[i + 2];
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace vantor
