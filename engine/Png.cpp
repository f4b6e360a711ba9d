/*
 * Converts between PNG bytes and RGBA pixels in memory through libpng's simplified API. Decoding
 * goes from the signature to the header, then checks the dimensions, and only after that allocates
 * and reads the pixels. Encoding checks its input first and then calls libpng twice. Both keep
 * libpng's state in a guard and report failure through return values and messages.
 */
#include "engine/Png.h"

#include <png.h>

#include <cstring>

namespace vantor {

namespace {

constexpr std::size_t kSignatureBytes = 8;

// Frees libpng's reading or writing state on every way out.
struct ImageGuard {
    png_image image;
    ImageGuard() {
        // libpng requires a zeroed structure with its version set before use. The zeroes also make
        // png_image_free do nothing when no reading or writing has begun.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageGuard() { png_image_free(&image); }
    // A copy would share libpng's internal state and free it a second time.
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;
};

}  // namespace

bool Png::isPng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignatureBytes) return false;
    return png_sig_cmp(bytes.data(), 0, kSignatureBytes) == 0;
}

Png::Decoded Png::decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    Decoded out;
    if (!isPng(bytes)) {
        out.status = Status::NotPng;
        out.error = "not a PNG file (no PNG signature)";
        return out;
    }
    ImageGuard png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        out.error = std::string("broken PNG: ") + png.image.message;
        return out;
    }
    // Widened before multiplying, as the product can exceed 32 bits: 100000 x 100000 is
    // 10,000,000,000.
    const std::uint64_t pixels = static_cast<std::uint64_t>(png.image.width) * png.image.height;
    // Checked while only the header has been read, so a small file that claims huge dimensions is
    // refused before its pixel buffer is allocated. A zero dimension is reported as TooLarge too.
    if (png.image.width == 0 || png.image.height == 0 || pixels > maxPixels) {
        out.status = Status::TooLarge;
        out.error = "PNG of " + std::to_string(png.image.width) + " x " + std::to_string(png.image.height) +
                    " pixels refused (at most " + std::to_string(maxPixels) + " pixels)";
        return out;
    }
    // Makes libpng convert whatever colour type the file has to four bytes per pixel, which the
    // buffer size below relies on.
    png.image.format = PNG_FORMAT_RGBA;
    PngImage image;
    image.width = static_cast<int>(png.image.width);
    image.height = static_cast<int>(png.image.height);
    image.rgba.resize(static_cast<std::size_t>(pixels) * 4);
    if (!png_image_finish_read(&png.image, nullptr, image.rgba.data(), 0, nullptr)) {
        out.error = std::string("broken PNG: ") + png.image.message;
        return out;
    }
    out.status = Status::Ok;
    out.image = std::move(image);
    return out;
}

std::optional<std::vector<std::uint8_t>> Png::encode(int width, int height, std::span<const std::uint8_t> rgba,
                                                     std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<std::uint8_t>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (width <= 0 || height <= 0) return fail("a picture without pixels cannot be written as PNG");
    // A 2 x 3 picture needs exactly 24 bytes. libpng receives only a pointer to the pixels, so a
    // shorter buffer would be read past its end.
    const std::uint64_t expected = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (rgba.size() != expected)
        return fail("the picture has " + std::to_string(rgba.size()) + " bytes of pixels, not " +
                    std::to_string(expected));

    ImageGuard png;
    png.image.width = static_cast<png_uint_32>(width);
    png.image.height = static_cast<png_uint_32>(height);
    png.image.format = PNG_FORMAT_RGBA;
    // First call measures, second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return fail(std::string("PNG encoding failed: ") + png.image.message);
    std::vector<std::uint8_t> out(size);
    // size goes in as the buffer's capacity and comes back as the bytes written, to which the
    // vector is then trimmed.
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return fail(std::string("PNG encoding failed: ") + png.image.message);
    out.resize(size);
    return out;
}

}  // namespace vantor
