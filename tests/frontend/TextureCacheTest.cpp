#include "frontend/FontLibrary.h"
#include "frontend/SpriteTextures.h"
#include "frontend/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vantor {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    static SpritePtr sprite(const std::string& name, int w, int h) {
        auto s = Sprite::named(name, w, h);
        s->pixels.assign(static_cast<std::size_t>(w * h * 4), 200);
        return s;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextureCacheTest, SpriteTexturesFollowTheirSprites) {
    SpriteTextures textures(renderer_);
    auto card = sprite("test/card", 4, 4);
    SDL_Texture* first = textures.get(card);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textures.get(card), first);  // uploaded once
    EXPECT_EQ(textures.bytes(), 64u);

    card->pixels.assign(8 * 4 * 4, 10);  // drawn again, larger
    card->width = 8;
    SDL_Texture* second = textures.get(card);
    ASSERT_NE(second, nullptr);
    int w = 0;
    SDL_QueryTexture(second, nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(textures.bytes(), 128u);

    EXPECT_EQ(textures.get(Sprite::named("test/empty")), nullptr);
    auto bad = Sprite::named("test/short", 4, 4);
    bad->pixels.assign(10, 0);  // not width x height x 4
    EXPECT_EQ(textures.get(bad), nullptr);

    {
        auto passing = sprite("test/passing", 2, 2);
        textures.get(passing);
        EXPECT_EQ(textures.count(), 2u);
    }
    textures.trim();  // nobody holds "test/passing" any more
    EXPECT_EQ(textures.count(), 1u);
    EXPECT_EQ(textures.bytes(), 128u);
}

// Asked for exact sizes (a frame at the window's scale), a picture gets a
// texture of just the size it was asked for on two draws running; a size
// that changes from draw to draw (a card turning) keeps the texture it has;
// asked without an exact size again, it gets the picture's own.
TEST_F(TextureCacheTest, PicturesDrawnAtOneExactSizeGetATextureOfThatSize) {
    SpriteTextures textures(renderer_);
    auto table = sprite("test/table", 40, 20);
    const auto size = [](SDL_Texture* t) {
        SDL_Point p{0, 0};
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &p.x, &p.y);
        return p;
    };
    struct Step {
        float w, h;
        bool exact;
        int texW, texH;  // the texture given
        bool drawEnds;   // a drawn frame ends after it
    };
    const Step steps[] = {
        {60, 30, true, 40, 20, true},   // once: the picture's own
        {60, 30, true, 60, 30, true},   // twice running: scaled to it
        {60, 30, true, 60, 30, true},   // kept
        {50, 25, true, 60, 30, true},   // another size once: the scaled one stretched
        {45, 22, true, 60, 30, true},
        {45, 22, true, 45, 22, true},   // steady again
        {10, 5, true, 10, 5, true},     // below half: shrunk by a whole factor, not scaled
        {30, 15, false, 40, 20, true},  // not exact, larger: the picture's own
        {60, 30, true, 40, 20, false},
        {60, 30, true, 60, 30, true},   // twice in one drawn frame is steady too
        {60, 30, false, 40, 20, true},  // not exact: the picture's own again
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        const SDL_Point got = size(textures.get(table, s.w, s.h, s.exact));
        EXPECT_EQ(got.x, s.texW);
        EXPECT_EQ(got.y, s.texH);
        EXPECT_EQ(textures.bytes(), static_cast<std::size_t>(got.x) * static_cast<std::size_t>(got.y) * 4);
        if (s.drawEnds) textures.trim();
    }
    // Scaled, the pixels are the picture's (all 200 here), not a blank texture.
    SDL_Texture* scaled = textures.get(table, 60, 30, true);
    textures.trim();
    scaled = textures.get(table, 60, 30, true);
    ASSERT_EQ(size(scaled).x, 60);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_NONE);
    const SDL_Rect part{0, 0, 20, 10};
    SDL_RenderCopy(renderer_, scaled, &part, &part);
    SDL_RenderFlush(renderer_);
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + 5 * surface_->pitch + 5 * 4;
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 200);
}

TEST_F(TextureCacheTest, PicturesDrawnAtHalfSizeOrLessAreUploadedShrunk) {
    // Four 2 x 2 blocks: red, green, half-transparent blue, and one block whose
    // only opaque pixel is white (the transparent ones are black).
    auto picture = Sprite::named("test/blocks", 4, 4);
    picture->pixels.assign(64, 0);
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* p = &picture->pixels[static_cast<std::size_t>((y * 4 + x) * 4)];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            put(x, y, 255, 0, 0, 255);
            put(x + 2, y, 0, 255, 0, 255);
            put(x, y + 2, 0, 0, 255, 128);
        }
    put(2, 2, 255, 255, 255, 255);

    SpriteTextures textures(renderer_);
    auto size = [](SDL_Texture* t) {
        int w = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
        return w;
    };
    SDL_Texture* small = textures.get(picture, 2, 2);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(size(small), 2);
    EXPECT_EQ(textures.bytes(), 16u);

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(small, SDL_BLENDMODE_NONE);
    const SDL_Rect at{0, 0, 2, 2};
    SDL_RenderCopy(renderer_, small, nullptr, &at);
    SDL_RenderFlush(renderer_);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(1, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(0, 1), (std::array<int, 4>{0, 0, 255, 128}));
    EXPECT_EQ(pixel(1, 1), (std::array<int, 4>{255, 255, 255, 64}));  // no black from the clear pixels

    EXPECT_EQ(size(textures.get(picture, 3, 3)), 4);  // not half the size any more: the full picture
    EXPECT_EQ(size(textures.get(picture, 2, 2)), 4);  // and it stays full
    EXPECT_EQ(size(textures.get(picture)), 4);
}

TEST_F(TextureCacheTest, SpriteTexturesOverBudgetDropTheLeastRecentlyDrawn) {
    SpriteTextures textures(renderer_, 100);
    auto a = sprite("test/a", 4, 4);  // 64 bytes each
    auto b = sprite("test/b", 4, 4);
    textures.get(a);
    textures.get(b);
    SDL_Texture* kept = textures.get(a);
    textures.trim();
    EXPECT_EQ(textures.count(), 1u);
    EXPECT_EQ(textures.bytes(), 64u);
    EXPECT_EQ(textures.get(a), kept);  // still there: it was drawn last
}

TEST_F(TextureCacheTest, PicturesAreBoundedInNumberAndDroppedOnceNoLongerDrawn) {
    SpriteTextures textures(renderer_, 1u << 20, 2);  // bytes to spare, room for two
    auto a = sprite("test/a", 4, 4);
    auto b = sprite("test/b", 4, 4);
    auto c = sprite("test/c", 4, 4);
    textures.get(a);
    textures.get(b);
    SDL_Texture* kept = textures.get(c);
    SDL_Texture* alsoKept = textures.get(b);
    textures.trim();
    EXPECT_EQ(textures.count(), 2u);  // "test/a", drawn longest ago, went
    EXPECT_EQ(textures.get(c), kept);
    EXPECT_EQ(textures.get(b), alsoKept);
    textures.trim();

    // Still held (as the sprite registry holds it) but no longer drawn: gone
    // after kIdleDraws drawn frames; the one drawn every frame stays.
    for (std::uint64_t frame = 0; frame <= SpriteTextures::kIdleDraws; ++frame) {
        ASSERT_EQ(textures.get(b), alsoKept);
        textures.trim();
    }
    EXPECT_EQ(textures.count(), 1u);
    EXPECT_EQ(textures.bytes(), 64u);
    ASSERT_NE(textures.get(c), nullptr);  // drawn again: uploaded again
    EXPECT_EQ(textures.count(), 2u);
    // No drawn frames, no dropping: a still screen keeps what it shows.
    EXPECT_EQ(textures.bytes(), 128u);
}

TEST_F(TextureCacheTest, TextsAreBoundedInNumberDroppingTheLeastRecentlyDrawn) {
    std::string error;
    auto fonts = FontLibrary::open(error);
    ASSERT_NE(fonts, nullptr) << error;
    TextCache cache(renderer_, *fonts, 16u << 20, 3);
    auto round = [](int n) { return TextCache::Key{"  " + std::to_string(n) + ".", "", 24, false, 0, 0}; };
    for (int n = 1; n <= 5; ++n) ASSERT_NE(cache.get(round(n)), nullptr);
    EXPECT_EQ(cache.count(), 3u);
    const auto renders = cache.renders();
    for (int n = 3; n <= 5; ++n) cache.get(round(n));
    EXPECT_EQ(cache.renders(), renders);  // the three drawn last are there
    cache.get(round(1));
    EXPECT_EQ(cache.renders(), renders + 1);  // the first was dropped
    EXPECT_EQ(cache.count(), 3u);

    // The default bound: a long list scrolled through in one go
    // leaves no more than kMaxTexts behind.
    TextCache defaults(renderer_, *fonts);
    for (int n = 1; n <= 600; ++n) {
        defaults.get(round(n));
        if (n % 5 == 0) defaults.endDraw();
    }
    EXPECT_EQ(defaults.count(), TextCache::kMaxTexts);
}

TEST(TextBoundTest, TextsAreCutInBytesAndLinesNeverInsideACharacter) {
    const std::string han = "\xe6\x9d\x8e";  // three bytes
    std::string manyHan;
    for (int i = 0; i < 1000; ++i) manyHan += han;
    std::string manyLines;
    for (int i = 0; i < 100; ++i) manyLines += "line\n";
    struct Case {
        const char* what;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"short", "Game Over!\nYou Win...", "Game Over!\nYou Win..."},
        {"at the byte bound", std::string(TextCache::kMaxTextBytes, 'x'), std::string(TextCache::kMaxTextBytes, 'x')},
        {"beyond it", std::string(4u << 20, 'x'), std::string(TextCache::kMaxTextBytes, 'x')},
        // 2048 is not a multiple of 3: the character across the bound goes.
        {"wide characters", manyHan, manyHan.substr(0, 682 * 3)},
        {"many lines", manyLines, manyLines.substr(0, 48 * 5 - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextCache::bounded(c.text), c.kept);
    }
}

// A stored text of megabytes used to overflow the stack inside the font
// library's wrapping; it is drawn cut instead.
TEST_F(TextureCacheTest, AHugeWrappedTextIsDrawnCut) {
    std::string error;
    auto fonts = FontLibrary::open(error);
    ASSERT_NE(fonts, nullptr) << error;
    TextCache cache(renderer_, *fonts);
    std::string huge;
    for (int i = 0; i < 400000; ++i) huge += "word ";
    const TextCache::Entry* e = cache.get({huge, "", 24, false, 400, 0});
    ASSERT_NE(e, nullptr);
    EXPECT_LE(e->width, 400);
    EXPECT_GT(e->height, 0);
    EXPECT_LT(e->height, 4000);  // about 2048 bytes of words in 400 pixels
}

TEST_F(TextureCacheTest, TextsAreRenderedOnceAndEvictedOldestFirst) {
    std::string error;
    auto fonts = FontLibrary::open(error);
    ASSERT_NE(fonts, nullptr) << error;
    TextCache cache(renderer_, *fonts, 40000);

    TextCache::Key hello{"Hello", "", 24, false, 0, 0};
    const TextCache::Entry* e = cache.get(hello);
    ASSERT_NE(e, nullptr);
    EXPECT_GT(e->width, 0);
    EXPECT_GT(e->height, 0);
    cache.get(hello);
    EXPECT_EQ(cache.renders(), 1u);

    TextCache::Key bold = hello;
    bold.bold = true;
    TextCache::Key bigger = hello;
    bigger.pixelSize = 25;
    cache.get(bold);
    cache.get(bigger);
    EXPECT_EQ(cache.renders(), 3u);  // each difference is a texture of its own

    // Room for two of three texts of one size: the least recently used goes.
    TextCache::Key one{"Line 1", "", 24, false, 0, 0};
    TextCache::Key two = one;
    two.text = "Line 2";
    TextCache::Key three = one;
    three.text = "Line 3";
    const TextCache::Entry* probe = cache.get(one);
    ASSERT_NE(probe, nullptr);
    const std::size_t each = static_cast<std::size_t>(probe->width * probe->height * 4);
    TextCache small(renderer_, *fonts, each * 2 + each / 2);
    small.get(one);
    small.get(two);
    small.get(one);
    small.get(three);
    EXPECT_EQ(small.count(), 2u);
    const auto before = small.renders();
    small.get(one);
    small.get(three);
    EXPECT_EQ(small.renders(), before);
    small.get(two);
    EXPECT_EQ(small.renders(), before + 1);

    cache.clear();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextureCacheTest, TextsNotDrawnForAWhileAreDroppedAndTextsInUseStay) {
    std::string error;
    auto fonts = FontLibrary::open(error);
    ASSERT_NE(fonts, nullptr) << error;
    TextCache cache(renderer_, *fonts);  // a budget far above these texts
    const TextCache::Key shown{"Coins: 9,500", "", 24, false, 0, 0};
    for (int value = 0; value < 50; ++value) {
        // A score that changes: each value drawn for a few frames only.
        TextCache::Key score = shown;
        score.text = "Tricks Won " + std::to_string(value) + "/8";
        for (int frame = 0; frame < 20; ++frame) {
            ASSERT_NE(cache.get(shown), nullptr);
            ASSERT_NE(cache.get(score), nullptr);
            cache.endDraw();
        }
    }
    // 1,000 frames drawn: only the scores of the last kIdleDraws frames, and
    // the text drawn in every frame, are left.
    const std::size_t recent = TextCache::kIdleDraws / 20 + 1;
    EXPECT_LE(cache.count(), recent + 1);
    EXPECT_GE(cache.count(), recent);
    const auto renders = cache.renders();
    cache.get(shown);
    EXPECT_EQ(cache.renders(), renders);  // still there
    TextCache::Key first = shown;
    first.text = "Tricks Won 0/8";
    cache.get(first);
    EXPECT_EQ(cache.renders(), renders + 1);  // dropped, rendered again

    // Frames drawn without texts empty it; nothing is drawn at a still screen,
    // so nothing is dropped there.
    for (std::uint64_t i = 0; i <= TextCache::kIdleDraws + 1; ++i) cache.endDraw();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace vantor
