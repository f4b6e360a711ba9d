#pragma once

#include "frontend/art/Canvas.h"

namespace vantor::art {

// The eight built-in profile pictures: a round badge each, in its own colour,
// with a simple smiling figure whose hair, skin and clothes differ.
class AvatarArt {
public:
    static constexpr int kSize = 256;
    static constexpr int kAvatars = 8;

    static void draw(Canvas& canvas, int avatar);

    AvatarArt() = delete;
};

}  // namespace vantor::art
