#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "frontend/DamageRegion.h"
#include "frontend/DrawList.h"
#include "frontend/FontLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Ramps up and down, without a jump.
std::uint8_t wave(int v) { return static_cast<std::uint8_t>(std::abs(((v % 510) + 510) % 510 - 255)); }

// A picture with detail in every pixel (each differs from its neighbours by
// 3 to 15 levels in some colour), so a copy one pixel off shows, but without
// the jumps no artwork has.
SpritePtr patterned(const std::string& name, int w, int h, int seed) {
    SpritePtr sprite = Sprite::named(name, w, h);
    sprite->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &sprite->pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = wave(x * 7 + y * 3 + seed);
            p[1] = wave(x * 3 + y * 11 + seed * 3);
            p[2] = wave(x * 15 - y * 4 + seed * 7);
            p[3] = 255;
        }
    return sprite;
}

// A frame drawn only where a card moved, over the frame before, looks as
// the whole frame drawn again would: in a window of the canvas's size and in
// scaled ones, with the card turned or not. A window whose scale has no
// short step is drawn whole.
TEST(PartialFrameTest, ACardMovedOverATableLooksAsTheWholeFrameDrawnAgain) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    struct Case {
        int width, height;
        float angle;
        // Per channel. Scaled, the changed part's copy filters its edge
        // pixels without the neighbours outside it: a few levels.
        int tolerance;
        bool partial;
    };
    const Case cases[] = {
        {1280, 720, 0, 0, true},  {1280, 720, 30, 0, true}, {1152, 648, 0, 3, true},
        {1152, 648, 30, 3, true}, {1920, 1080, 0, 4, true}, {1366, 768, 0, 0, false},
    };
    std::string error;
    std::unique_ptr<FontLibrary> fonts = FontLibrary::open(error);
    ASSERT_NE(fonts, nullptr) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " turned " + std::to_string(c.angle));
        WindowOptions options;
        options.hidden = true;
        options.allowOffscreen = true;
        options.width = c.width;
        options.height = c.height;
        std::unique_ptr<Window> window = Window::open(options, error);
        ASSERT_NE(window, nullptr) << error;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window->renderer(), &w, &h);
        if (w != c.width || h != c.height) GTEST_SKIP() << "the window came out " << w << "x" << h;

        Engine engine;
        auto table = GameObject::create("Table");
        table->transform().localPosition = {640, 360, 0};
        table->transform().size = {1280, 720};
        table->addComponent<Image>()->sprite = patterned("table", 1280, 720, 1);
        engine.addRoot(std::move(table));
        auto card = GameObject::create("Card");
        card->transform().localPosition = {400, 300, 0};
        card->transform().size = {120, 180};
        card->addComponent<Image>()->sprite = patterned("card", 120, 180, 9);
        GameObject* flying = engine.addRoot(std::move(card));

        SceneRenderer renderer(window->renderer(), *fonts);
        DamageRegion damage;
        const auto frame = [&](bool whole) {
            DrawList list;
            list.build(engine);
            if (whole) damage.forget();
            const std::optional<SDL_Rect> changed = damage.advance(list);
            window->beginFrame();
            const std::optional<SDL_Rect> area = changed ? window->partialArea(*changed) : std::nullopt;
            renderer.draw(list, area ? &*area : nullptr);
            window->finishFrame(area ? &*area : nullptr);
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
            SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
            window->present();
            return std::make_pair(area.has_value(), pixels);
        };

        frame(true);
        flying->transform().localPosition = {437, 251, 0};
        flying->transform().localRotation = {};
        flying->transform().rotate({0, 0, c.angle});
        const auto [wasPartial, partial] = frame(false);
        EXPECT_EQ(wasPartial, c.partial);
        const auto [again, whole] = frame(true);
        EXPECT_FALSE(again);
        int worst = 0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const int d = std::abs(static_cast<int>(partial[i]) - static_cast<int>(whole[i]));
            if (d > worst) {
                worst = d;
                at = i / 4;
            }
        }
        EXPECT_LE(worst, c.tolerance) << "at pixel " << at % static_cast<std::size_t>(w) << ","
                                      << at / static_cast<std::size_t>(w);
    }
}

}  // namespace
}  // namespace vantor
