// The slide pictures: drawn at their size, opaque, and each one its own.
// With VANTOR_SLIDES_DUMP set they are also written to /tmp/vantor-slides/
// as BMP files, for looking at them.
#include "engine/SpriteRegistry.h"
#include "frontend/slides/SlideArt.h"
#include "shell/SlideDeck.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor {
namespace {

bool saveBmp(const Sprite& s, const std::string& file) {
    std::vector<std::uint8_t> px = s.pixels;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), s.width, s.height, 32, s.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = SDL_SaveBMP(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Fraction of pixels where two pictures of the same size differ visibly.
double differingShare(const Sprite& a, const Sprite& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k) d += std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k]));
        if (d > 24) ++differ;
    }
    return static_cast<double>(differ) / static_cast<double>(a.pixels.size() / 4);
}

class SlideArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { drawn_ = SlideArt::generate(SlideArt::spriteNames()); }
    static int drawn_;
};

int SlideArtTest::drawn_ = 0;

TEST_F(SlideArtTest, EverySlideOfBothSeriesIsDrawnOpaqueAtItsSize) {
    std::vector<std::string> names = SlideDeck::howToPlayNames();
    for (const auto& n : SlideDeck::aboutNames()) names.push_back(n);
    ASSERT_EQ(drawn_, static_cast<int>(names.size()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SpritePtr s = SpriteRegistry::get(name);
        ASSERT_EQ(s->width, SlideDeck::kWidth);
        ASSERT_EQ(s->height, SlideDeck::kHeight);
        ASSERT_EQ(s->pixels.size(), static_cast<std::size_t>(SlideDeck::kWidth * SlideDeck::kHeight * 4));
        // Shown full size over the table, so no pixel may let it through.
        std::size_t seeThrough = 0;
        for (std::size_t i = 3; i < s->pixels.size(); i += 4) seeThrough += s->pixels[i] != 255;
        EXPECT_EQ(seeThrough, 0u);
    }
}

TEST_F(SlideArtTest, NoTwoSlidesLookAlike) {
    std::vector<SpritePtr> all = SlideDeck::howToPlay();
    for (const auto& s : SlideDeck::about()) all.push_back(s);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            SCOPED_TRACE(all[i]->name + " vs " + all[j]->name);
            // The felt and the title band are shared; the content is not.
            EXPECT_GT(differingShare(*all[i], *all[j]), 0.05);
        }
}

TEST_F(SlideArtTest, UnknownNamesAreSkipped) {
    EXPECT_EQ(SlideArt::generate({"slide/howto/99", SlideDeck::aboutName(0), "slide/nothing"}), 1);
    EXPECT_TRUE(SpriteRegistry::get("slide/howto/99")->pixels.empty());
}

TEST_F(SlideArtTest, WritesTheSlidesWhenAsked) {
    if (!std::getenv("VANTOR_SLIDES_DUMP")) GTEST_SKIP() << "set VANTOR_SLIDES_DUMP to write /tmp/vantor-slides/*.bmp";
    const std::filesystem::path dir = "/tmp/vantor-slides";
    std::filesystem::create_directories(dir);
    for (const std::string& name : SlideArt::spriteNames()) {
        std::string file = name;
        for (char& c : file)
            if (c == '/') c = '_';
        EXPECT_TRUE(saveBmp(*SpriteRegistry::get(name), (dir / (file + ".bmp")).string()));
    }
}

}  // namespace
}  // namespace vantor
