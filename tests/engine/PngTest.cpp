/*
 * Sends small RGBA pictures through the PNG encoder and decoder and checks how both refuse input
 * they cannot handle. A failed encode gives an empty result and a message through the error
 * pointer. A decode gives an object that tests true on success and otherwise carries a status and
 * a message. The random damage comes from a fixed seed, so a failing round can be repeated.
 */
#include "engine/Png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// 3 x 2 pixels, every channel different, alpha included.
PngImage sample() {
    // Channel c of pixel i is i * 40 + c * 7, plus 30 for alpha. Pixel 0 is 0, 7, 14, 51 and the
    // last alpha is 200 + 21 + 30 = 251, so nothing wraps past 255.
    PngImage image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < image.width * image.height; ++i)
        for (int c = 0; c < 4; ++c) image.rgba.push_back(static_cast<std::uint8_t>(i * 40 + c * 7 + (c == 3 ? 30 : 0)));
    return image;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PngTest, EncodedPicturesDecodeToTheSamePixels) {
    const PngImage image = sample();
    std::string error;
    const auto png = Png::encode(image, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_TRUE(Png::isPng(*png));

    const Png::Decoded decoded = Png::decode(*png);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image.width, 3);
    EXPECT_EQ(decoded.image.height, 2);
    // Since the channels differ, swapped channels, rows or a lost alpha would show up here.
    EXPECT_EQ(decoded.image.rgba, image.rgba);
}

TEST(PngTest, BadFilesAreErrorsNeverCrashes) {
    const auto good = *Png::encode(sample());
    // The first half still starts with the signature, so the result must be Corrupt and not
    // NotPng.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // A PNG signature is eight bytes long.
    std::vector<std::uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    std::vector<std::uint8_t> flipped = good;
    // The closing IEND chunk takes up the last 12 bytes, so 20 from the end lies before it. XOR
    // with 0xff is certain to change the byte.
    flipped[flipped.size() - 20] ^= 0xff;  // inside the image data or its checksum

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        Png::Status status;
    };
    const Case cases[] = {
        {"nothing", {}, Png::Status::NotPng},
        {"a GIF", bytesOf("GIF89a\x01\x00\x01\x00"), Png::Status::NotPng},
        {"a web page", bytesOf("<html>no picture here</html>"), Png::Status::NotPng},
        {"the signature alone", signatureOnly, Png::Status::Corrupt},
        {"half a PNG", truncated, Png::Status::Corrupt},
        {"a damaged PNG", flipped, Png::Status::Corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Png::Decoded decoded = Png::decode(c.bytes);
        EXPECT_EQ(decoded.status, c.status);
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(decoded.error.empty());
        // A failed decode must not hand out a partly filled picture.
        EXPECT_TRUE(decoded.image.rgba.empty());
    }

    // Random damage anywhere: an error or a picture, never a crash.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Each round starts from the intact file, so just one byte is replaced. The new value can
        // equal the old one, which is one reason why a successful decode is accepted too.
        std::vector<std::uint8_t> damaged = good;
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        const Png::Decoded decoded = Png::decode(damaged);
        if (decoded) {
            // Damage the checksums do not catch leaves the picture's size alone.
            EXPECT_EQ(decoded.image.width, 3);
            EXPECT_EQ(decoded.image.height, 2);
        } else {
            EXPECT_FALSE(decoded.error.empty());
        }
    }
}

TEST(PngTest, APictureOverThePixelLimitIsRefusedBeforeDecoding) {
    PngImage big;
    big.width = 64;
    big.height = 64;
    big.rgba.assign(64 * 64 * 4, 200);
    const auto png = *Png::encode(big);
    // The limit counts pixels, not bytes, and is inclusive: 4096 pixels fail against 4095 and pass
    // against 4096.
    EXPECT_EQ(Png::decode(png, 64 * 64 - 1).status, Png::Status::TooLarge);
    EXPECT_TRUE(Png::decode(png, 64 * 64));
}

TEST(PngTest, PicturesWithoutMatchingPixelsAreNotEncoded) {
    struct Case {
        int width;
        int height;
        std::size_t bytes;
    };
    // A picture needs width * height * 4 bytes, so 2 x 2 takes exactly 16 and both 15 and 17 fail.
    // The 0 x 4 case has a matching byte count but no pixels, and 4 x -1 has the right amount only
    // if the sign is ignored.
    for (const Case& c : {Case{0, 4, 0}, Case{4, -1, 16}, Case{2, 2, 15}, Case{2, 2, 17}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.bytes));
        const std::vector<std::uint8_t> pixels(c.bytes, 1);
        std::string error;
        EXPECT_FALSE(Png::encode(c.width, c.height, pixels, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace vantor
