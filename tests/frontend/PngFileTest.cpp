/*
 * Round-trips a small RGBA picture through a PNG file in a temporary folder, then drives writing
 * and reading into failure to check that the caller gets false or an empty result plus a reason in
 * the error string.
 */
#include "frontend/PngFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vantor {
namespace {

TEST(PngFileTest, WhatIsWrittenReadsBackTheSame) {
    test::TempDir dir;
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    // Red climbs from 0 to 200 while alpha falls from 255 to 250, so swapped pixels or a dropped
    // alpha channel would show.
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(40 * i), 7, 200, static_cast<std::uint8_t>(255 - i)});
    std::string error;
    ASSERT_TRUE(PngFile::write(dir.path() / "a.png", image, error)) << error;
    auto back = PngFile::read(dir.path() / "a.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);
}

TEST(PngFileTest, FailuresSayWhy) {
    test::TempDir dir;
    std::string error;
    // 2 by 2 pixels take 16 bytes of RGBA, not 5.
    RgbaImage wrong{2, 2, std::vector<std::uint8_t>(5)};
    EXPECT_FALSE(PngFile::write(dir.path() / "b.png", wrong, error));
    EXPECT_FALSE(error.empty());

    RgbaImage fine{1, 1, {1, 2, 3, 4}};
    error.clear();
    EXPECT_FALSE(PngFile::write(dir.path() / "no/such/folder/c.png", fine, error));
    EXPECT_NE(error.find("c.png"), std::string::npos) << error;

    std::ofstream(dir.path() / "d.png") << "not a picture";
    error.clear();
    EXPECT_FALSE(PngFile::read(dir.path() / "d.png", error));
    EXPECT_NE(error.find("d.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantor
