#pragma once

#include "frontend/slides/SlidePainter.h"

namespace vantor::slides {

// The about series: the game, what there is around the table, the credits.
class AboutSlides {
public:
    static constexpr int kCount = 3;

    // Draws slide index (0 to kCount - 1); other numbers draw nothing.
    static void draw(int index, SlidePainter& p);

    AboutSlides() = delete;
};

}  // namespace vantor::slides
