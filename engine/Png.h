#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantor {

// An RGBA picture, row-major, 8 bits a channel, as the codec hands it over.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG in memory through libpng's simplified API, which catches libpng's own
// errors itself, so a broken file is an error value here and never a crash.
class Png {
public:
    enum class Status { Ok, NotPng, Corrupt, TooLarge };

    struct Decoded {
        Status status = Status::Corrupt;
        PngImage image;     // filled only when status is Ok
        std::string error;  // why not, when status is not Ok
        explicit operator bool() const { return status == Status::Ok; }
    };

    // Decoding a small file into a huge picture is refused before any pixel
    // memory is taken.
    static constexpr std::uint64_t kDefaultMaxPixels = 4096ull * 4096ull;

    // Whether the bytes start with the PNG signature.
    static bool isPng(std::span<const std::uint8_t> bytes);

    static Decoded decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels = kDefaultMaxPixels);

    // Nothing (with the reason in `error`) for an empty picture or a pixel
    // buffer of the wrong size.
    static std::optional<std::vector<std::uint8_t>> encode(int width, int height,
                                                           std::span<const std::uint8_t> rgba,
                                                           std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> encode(const PngImage& image, std::string* error = nullptr) {
        return encode(image.width, image.height, image.rgba, error);
    }

    Png() = delete;
};

}  // namespace vantor
