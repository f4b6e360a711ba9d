#pragma once

#include "frontend/slides/SlidePainter.h"

namespace vantor::slides {

// The how-to-play series, one picture per step of the game: the deal, the
// three rows, the closed card turning up, following suit, who wins a trick,
// trump, the targets of 8 and 7, the score with the coins, and the running
// score carried from game to game.
class HowToPlaySlides {
public:
    static constexpr int kCount = 9;

    // Draws slide index (0 to kCount - 1) onto a 1000 x 560 painter; other
    // numbers draw nothing.
    static void draw(int index, SlidePainter& p);

    HowToPlaySlides() = delete;
};

}  // namespace vantor::slides
