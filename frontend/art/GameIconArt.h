#pragma once

#include "frontend/art/Canvas.h"

namespace vantor::art {

// The game's own icon, for the desktop's menus and the window: two cards
// fanned on a round-cornered green table, a red back behind and the spade ace
// in front. It is drawn from distance functions at the canvas's size, so each
// of the desktop's sizes is drawn afresh rather than scaled from one picture.
class GameIconArt {
public:
    // Draws the icon filling a square canvas (the shorter side if it is not
    // square); the corners outside the table stay transparent.
    static void draw(Canvas& canvas);

    GameIconArt() = delete;
};

}  // namespace vantor::art
