#pragma once

#include "engine/Png.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vantor {

// PNG files on disk (SDL2 can't write PNG): the engine's codec plus the file.
using RgbaImage = PngImage;

class PngFile {
public:
    static bool write(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
    static std::optional<RgbaImage> read(const std::filesystem::path& file, std::string& error);

    PngFile() = delete;
};

}  // namespace vantor
