#pragma once

#include "frontend/art/Canvas.h"
#include "frontend/art/TextRasterizer.h"

#include <array>

namespace vantor::art {

// The fortune wheel: twelve sectors with their prizes, and the pointer.
//
// The pointer stands above the wheel's top, its tip pointing at the centre.
// The wheel object turns by z degrees, positive clockwise on screen (the
// engine's clockwise turn is about +z with y down); the spin always turns it
// backwards and stops at one of the twelve landing angles -12, -42, ... -342.
// Sector i is centred 12 + 30 i degrees clockwise from the top of the
// unturned picture, so a landing angle L brings the sector at -L under the
// pointer: -12 shows the 1000 sector, -42 the first 100, and so on round the
// prize table.
class WheelArt {
public:
    static constexpr int kSectors = 12;
    static constexpr int kWheelSize = 640;
    static constexpr int kPointerWidth = 96;
    static constexpr int kPointerHeight = 128;

    // The prize of each sector, clockwise from the one centred 12 degrees
    // right of the top.
    static const std::array<int, kSectors>& prizes();
    // Centre of sector i in degrees clockwise from the top of the picture.
    static float sectorCentreDegrees(int i);
    // The sector under the pointer when the wheel is turned by zDegrees.
    static int sectorAtPointer(float zDegrees);
    // The sector colours of the picture (the 1000 sector is gold).
    static Color sectorColor(int i);

    static void drawWheel(Canvas& canvas, TextRasterizer& text);
    static void drawPointer(Canvas& canvas);

    WheelArt() = delete;
};

}  // namespace vantor::art
