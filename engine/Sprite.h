#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

// A picture as the game code sees it: a name and a size. The front end fills
// in the pixels (RGBA, row-major) when it generates the artwork; headless runs
// only ever compare names.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    static std::shared_ptr<Sprite> named(std::string n, int w = 0, int h = 0) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(n);
        s->width = w;
        s->height = h;
        return s;
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vantor
