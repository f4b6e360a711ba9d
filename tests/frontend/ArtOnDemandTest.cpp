// The generated artwork is drawn when first shown and given back once no
// screen has held it for a while; shown again, it is drawn again.
#include "engine/Sprite.h"
#include "engine/SpriteRegistry.h"
#include "frontend/ArtOnDemand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {
namespace {

class ArtOnDemandTest : public ::testing::Test {
protected:
    // Ends n drawn frames; returns how many pictures went.
    std::size_t frames(std::uint64_t n) {
        std::size_t dropped = 0;
        for (std::uint64_t i = 0; i < n; ++i) dropped += art_.frameDrawn();
        return dropped;
    }
    // The sprite of that name drawn through the art, as a screen showing it would have it drawn.
    SpritePtr shown(const std::string& name) {
        SpritePtr s = SpriteRegistry::get(name);
        art_.fill({s});
        return s;
    }

    ArtOnDemand art_;
};

TEST_F(ArtOnDemandTest, APictureNothingHoldsGoesAfterAWhileAndIsDrawnAgainTheSameWhenShown) {
    SpritePtr kept = shown("icon/sound_on");  // held all along, as a scene's image holds it
    std::vector<std::uint8_t> before;
    {
        const SpritePtr s = shown("icon/sound_off");
        ASSERT_FALSE(s->pixels.empty());
        before = s->pixels;
    }  // the screen that showed it is gone

    // Its wait in drawn frames, and no less.
    EXPECT_EQ(frames(ArtOnDemand::kUnheldDraws), 0u);
    EXPECT_FALSE(SpriteRegistry::get("icon/sound_off")->pixels.empty());
    EXPECT_EQ(frames(ArtOnDemand::kCheckEvery), 1u);

    const SpritePtr s = SpriteRegistry::get("icon/sound_off");
    EXPECT_TRUE(s->pixels.empty());
    EXPECT_EQ(s->pixels.capacity(), 0u) << "the memory itself is kept";
    EXPECT_GT(s->width, 0) << "its size stays for the layout";
    EXPECT_FALSE(kept->pixels.empty());
    EXPECT_TRUE(art_.wanted(*s));

    art_.fill({s});
    EXPECT_EQ(s->pixels, before);
}

TEST_F(ArtOnDemandTest, APictureHeldAgainInBetweenStartsItsWaitOver) {
    { shown("icon/vibrate_on"); }
    frames(ArtOnDemand::kUnheldDraws - ArtOnDemand::kCheckEvery);
    {
        const SpritePtr again = SpriteRegistry::get("icon/vibrate_on");  // the screen is back
        frames(ArtOnDemand::kCheckEvery);
    }
    EXPECT_EQ(frames(ArtOnDemand::kUnheldDraws), 0u);
    EXPECT_FALSE(SpriteRegistry::get("icon/vibrate_on")->pixels.empty());
    EXPECT_EQ(frames(ArtOnDemand::kCheckEvery), 1u);
}

TEST_F(ArtOnDemandTest, PicturesItDidNotDrawAreLeftAlone) {
    // Filled by someone else (a downloaded picture, say), or one the
    // generator has no drawing for.
    {
        SpritePtr own = SpriteRegistry::get("test/own-picture");
        own->width = own->height = 1;
        own->pixels = {1, 2, 3, 4};
    }
    EXPECT_EQ(frames(ArtOnDemand::kUnheldDraws + ArtOnDemand::kCheckEvery), 0u);
    EXPECT_EQ(SpriteRegistry::get("test/own-picture")->pixels.size(), 4u);
}

}  // namespace
}  // namespace vantor
