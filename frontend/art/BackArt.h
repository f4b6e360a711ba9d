#pragma once

#include "frontend/art/Canvas.h"

namespace vantor::art {

// The card backs, the same size as the faces: 0 red lattice, 1 blue
// concentric frames, 2 green dots, 3 purple stripes, 4 navy and gold
// sunburst, 5 teal argyle. Each has a white border and a framed centre.
class BackArt {
public:
    static constexpr int kBacks = 6;

    static void draw(Canvas& canvas, int back);

    BackArt() = delete;
};

}  // namespace vantor::art
