#pragma once

#include "engine/Color.h"
#include "frontend/art/Canvas.h"

#include <array>

namespace vantor::art {

// The four suit symbols. The suits have only numbers, so each gets a shape
// that cannot be mistaken for another even in one colour: 1 a heart, 2 a
// diamond, 3 a club and 4 a spade.
class SuitArt {
public:
    // Signed distance to suit 1 to 4 in unit space: the symbol fills about
    // [-0.5, 0.5] in both directions, y down. Other suits count as 4.
    static float distance(int suite, float x, float y);

    // The symbol with its centre at (cx, cy), size pixels tall, upside down
    // when flipped (pips in the lower half of a card).
    static void draw(Canvas& canvas, int suite, float cx, float cy, float size, Color c, bool flipped = false);
    // A glowing outline of the symbol, for the neon face set.
    static void drawNeon(Canvas& canvas, int suite, float cx, float cy, float size, Color c, bool flipped = false);

    // The colours of the suit pictures of the trump panel (and of the classic
    // face set): red, blue, green, black.
    static const std::array<Color, 4>& pictureColors();
    // A trump-panel picture: suit 1 to 4 on a light tile, or with suite 0 the
    // automatic choice (four small suits inside a turning arrow).
    static void drawPicture(Canvas& canvas, int suite);

    SuitArt() = delete;
};

}  // namespace vantor::art
