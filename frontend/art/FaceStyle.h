#pragma once

#include "engine/Color.h"
#include "frontend/art/TextRasterizer.h"

#include <array>

namespace vantor::art {

// How the card stock of a face set is made.
enum class Paper {
    Gradient,   // smooth light or dark card
    Tinted,     // a light wash of the suit's colour
    Parchment,  // aged paper with fibres, darker edges and a printed double frame
    SuitColor,  // the whole card in its suit's colour, symbols in white
    Neon,       // black glass with glowing outlines
};

// The look of one card-face set.
struct FaceStyle {
    const char* name = "";
    Paper paper = Paper::Gradient;
    Color paperTop;
    Color paperBottom;
    Color border;
    float borderWidth = 2;
    std::array<Color, 4> ink;  // suits 1 to 4
    Color accent;              // crowns and ornaments of the court cards
    ArtFont font = ArtFont::SansBold;
    float innerLine = 0;  // width of a second line inside the border, 0 for none
};

}  // namespace vantor::art
