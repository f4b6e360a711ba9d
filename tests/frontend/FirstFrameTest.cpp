// The window makes its first frame (the engine's first frame, the pictures
// and texts it shows) on another thread while SDL opens the window. These
// tests draw that frame the way the window does and the ordinary way, and
// check the texts handed over ahead are the ones drawn.
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/WallClock.h"
#include "frontend/ArtOnDemand.h"
#include "frontend/DrawList.h"
#include "frontend/FontLibrary.h"
#include "frontend/FrameLoop.h"
#include "frontend/SceneRenderer.h"
#include "frontend/TextCache.h"
#include "profile/StorageHandler.h"
#include "scenes/SceneCatalog.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vantor {
namespace {

// A canvas-sized surface with SDL's software renderer: the window's drawing
// code without a display, in the format the window's canvas has on X11.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;

// The colour bytes of a surface in kFormat (its fourth byte means nothing).
std::vector<std::uint8_t> colours(const SDL_Surface* s) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(s->h) * s->w * 3);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) out.insert(out.end(), row + x * 4, row + x * 4 + 3);
    }
    return out;
}

struct Canvas {
    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, kFormat);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> pixels() const { return colours(surface); }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

struct Drawn {
    std::vector<std::uint8_t> pixels;
    std::size_t missingBefore = 0;     // pictures without pixels the first frame showed
    std::size_t missingAfter = 0;      // ... once the other thread had drawn them
    std::size_t textsAhead = 0;        // texts rendered on the other thread
    std::uint64_t aheadUsed = 0;       // of them, drawn
    std::vector<std::string> offered;  // pictures the drawing asked for
    std::vector<std::uint8_t> picture; // drawn on the other thread too
};

class FirstFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(canvas_.renderer, nullptr) << SDL_GetError();
        std::string error;
        fonts_ = FontLibrary::open(error);
        ASSERT_NE(fonts_, nullptr) << error;
        WallClock::set({2026, 3, 14, 12, 0, 0});
        StorageUtilities::StorageHandler::setDataFolder(data_.path());
    }
    void TearDown() override {
        StorageUtilities::StorageHandler::setDataFolder({});
        WallClock::clear();
    }

    // The home scene's first frame, made ahead on another thread as the
    // window makes it, or in the frame loop's own order.
    Drawn drawHome(bool ahead) {
        Drawn d;
        EngineOptions options;
        options.seed = 7;
        Engine engine(std::move(options));
        SceneCatalog::registerAll(engine);
        SceneCatalog::openAtStart(engine, SceneCatalog::homeScene());
        ArtOnDemand art;
        std::vector<TextCache::Ahead> texts;
        Canvas picture;  // the whole frame drawn on the other thread too
        EXPECT_NE(picture.renderer, nullptr) << SDL_GetError();
        if (ahead) {
            std::thread other([&] {
                const DrawList shown = FrameLoop::runFirstFrame(engine);
                d.missingBefore = shown.missingPictures().size();
                art.fill(shown.missingPictures());
                d.missingAfter = shown.missingPictures().size();
                texts = SceneRenderer::renderTextsAhead(shown, *fonts_);
                if (picture.renderer) SceneRenderer::drawPicture(picture.renderer, shown, *fonts_, texts);
            });
            other.join();
            d.picture = picture.pixels();
        } else {
            engine.frame(0);
        }
        d.textsAhead = texts.size();
        SceneRenderer renderer(canvas_.renderer, *fonts_);
        renderer.setPictureSource([&](const std::vector<SpritePtr>& missing) {
            for (const SpritePtr& s : missing) d.offered.push_back(s->name);
            art.fill(missing);
        });
        for (TextCache::Ahead& text : texts) renderer.texts().keepAhead(std::move(text));
        DrawList list;
        list.build(engine);
        renderer.draw(list);
        SDL_RenderFlush(canvas_.renderer);
        d.aheadUsed = renderer.texts().aheadUsed();
        d.pixels = canvas_.pixels();
        return d;
    }

    Canvas canvas_;
    std::unique_ptr<FontLibrary> fonts_;
    test::TempDir data_;
};

TEST_F(FirstFrameTest, TheHomeSceneMadeAheadOnAnotherThreadIsDrawnAsTheLoopWouldDrawIt) {
    // Ahead first: the pictures are drawn once per process, and this run is
    // the one that must draw them on the other thread.
    const Drawn ahead = drawHome(true);
    EXPECT_GT(ahead.missingBefore, 0u) << "the home scene shows no generated picture any more";
    EXPECT_EQ(ahead.missingAfter, 0u);
    EXPECT_TRUE(ahead.offered.empty()) << "asked again for " << ahead.offered.front();
    EXPECT_GT(ahead.textsAhead, 5u);

    // Rendered at the scale the frame is drawn at: each one is drawn.
    EXPECT_EQ(ahead.aheadUsed, ahead.textsAhead);

    const Drawn ordinary = drawHome(false);
    EXPECT_EQ(ordinary.aheadUsed, 0u);
    ASSERT_EQ(ahead.pixels.size(), ordinary.pixels.size());
    // The whole frame drawn on the other thread, into a picture without a
    // window (what the window shows first), is the same frame too.
    ASSERT_EQ(ahead.picture.size(), ordinary.pixels.size());
    std::size_t differing = 0;
    std::size_t pictureDiffering = 0;
    for (std::size_t i = 0; i < ahead.pixels.size(); ++i) {
        if (ahead.pixels[i] != ordinary.pixels[i]) ++differing;
        if (ahead.picture[i] != ordinary.pixels[i]) ++pictureDiffering;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(pictureDiffering, 0u);
}

TEST_F(FirstFrameTest, TextsHandedOverAheadAreUsedOnceAndTheRestGoAfterTheNextDrawnFrame) {
    TextCache cache(canvas_.renderer, *fonts_);
    const TextCache::Key used{"Play", "", 24, false, 0, 0};
    const TextCache::Key unused{"Later", "", 24, false, 0, 0};
    const TextCache::Key failed{"Failed", "", 24, false, 0, 0};
    // Stand-ins of a size no font gives these texts, so that what get()
    // returns shows where it came from.
    auto standIn = [] { return SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888); };
    cache.keepAhead({used, standIn()});
    cache.keepAhead({used, standIn()});  // the same text twice: one is kept, the other freed
    cache.keepAhead({unused, standIn()});
    cache.keepAhead({failed, nullptr});  // could not be rendered ahead: rendered when drawn

    const TextCache::Entry* e = cache.get(used);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->width, 3);
    EXPECT_EQ(e->height, 2);
    e = cache.get(failed);
    ASSERT_NE(e, nullptr);
    EXPECT_GT(e->width, 3);
    cache.endDraw();

    e = cache.get(unused);  // the frame it was meant for is over: rendered now
    ASSERT_NE(e, nullptr);
    EXPECT_GT(e->width, 3);
    EXPECT_GT(e->height, 2);

    const TextCache::Ahead real = TextCache::renderAhead(*fonts_, {"Later", "", 24, false, 0, 0});
    ASSERT_NE(real.surface, nullptr);
    EXPECT_EQ(real.surface->w, e->width);
    EXPECT_EQ(real.surface->h, e->height);
    SDL_FreeSurface(real.surface);
}

}  // namespace
}  // namespace vantor
