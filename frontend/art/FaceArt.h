#pragma once

#include "cards/CardValue.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/FaceStyle.h"
#include "frontend/art/TextRasterizer.h"

#include <string>

namespace vantor::art {

// The card faces of the six face sets, drawn at twice the table's card size
// (80 x 116) so they stay crisp when the window is larger than the canvas.
class FaceArt {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 232;
    static constexpr int kSets = 6;

    // Set 0 classic, 1 midnight, 2 pastel, 3 bold, 4 parchment, 5 neon; other
    // numbers give the classic set.
    static const FaceStyle& style(int set);
    // What the corner shows for a rank: 7 to 10, then J, Q, K, A.
    static std::string rankLabel(int rank);

    // Draws the face of card in set onto a kWidth x kHeight canvas: the
    // paper, then the ink. The paper depends only on the set and the suit, so
    // a generator may draw it once per suit and copy it.
    static void draw(Canvas& canvas, int set, CardValue card, TextRasterizer& text);
    static void drawPaper(Canvas& canvas, int set, int suite);
    static void drawInk(Canvas& canvas, int set, CardValue card, TextRasterizer& text);

    FaceArt() = delete;
};

}  // namespace vantor::art
