#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

// An RGBA picture, row-major, 8 bits a channel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// PNG files through libpng (SDL2 can't write PNG).
class PngFile {
public:
    static bool write(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
    static std::optional<RgbaImage> read(const std::filesystem::path& file, std::string& error);

    PngFile() = delete;
};

}  // namespace vantor
