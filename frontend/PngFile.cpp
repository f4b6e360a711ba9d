#include "frontend/PngFile.h"

#include <png.h>

#include <cstring>

namespace vantor {

bool PngFile::write(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        error = "the picture has no pixels or the wrong number of them";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr);
    if (!ok) {
        error = "can't write " + file.string() + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngFile::read(const std::filesystem::path& file, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        error = "can't read " + file.string() + ": " + png.message;
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = "can't decode " + file.string() + ": " + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace vantor
