/*
 * Carries images between files and memory through the Png codec, reporting failure by the return
 * value with the reason in error.
 */
#include "frontend/PngFile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace vantor {

bool PngFile::write(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    // Encoding comes before opening, which empties the file, so a picture that can't be encoded
    // leaves an existing file as it was.
    auto bytes = Png::encode(image, &error);
    if (!bytes) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    // Tested after close(), which flushes: a failed open, write or flush all show up here.
    if (!out) {
        error = "can't write " + file.string();
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngFile::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "can't read " + file.string();
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Png::Decoded decoded = Png::decode(bytes);
    if (!decoded) {
        error = "can't decode " + file.string() + ": " + decoded.error;
        return std::nullopt;
    }
    return std::move(decoded.image);
}

}  // namespace vantor
