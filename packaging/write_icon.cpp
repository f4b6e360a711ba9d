// vantor_icon: draws the game's icon with the game's own art code and writes
// it as PNG files, so the installed icons are made at build time and the
// repository holds no pictures.
//
//   vantor_icon SIZE FILE [SIZE FILE ...]

#include "frontend/PngFile.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/GameIconArt.h"

#include <charconv>
#include <iostream>
#include <system_error>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::cerr << "usage: vantor_icon SIZE FILE [SIZE FILE ...]\n";
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::cerr << "vantor_icon: size must be a number of pixels from 16 to 1024, not '" << text << "'\n";
            return 2;
        }
        vantor::art::Canvas canvas(size, size);
        vantor::art::GameIconArt::draw(canvas);
        vantor::RgbaImage image{size, size, canvas.rgba8()};
        std::string error;
        if (!vantor::PngFile::write(argv[i + 1], image, error)) {
            std::cerr << "vantor_icon: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
