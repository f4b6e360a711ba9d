#pragma once

#include <cstdint>

namespace vantor::art {

// The table backgrounds, 1280 x 720 like the canvas: 0 green felt, 1 blue
// felt, 2 wine-red felt, 3 dark wood, 4 slate, 5 purple felt. Felt has a fine
// grain, soft mottling and a darker rim so the middle of the table reads as
// lit. They are opaque and never blended, so they are written straight as
// bytes, a band of rows at a time so that several cores share one picture.
class BackgroundArt {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kBackgrounds = 6;

    // Writes rows [top, bottom) of a background into rgba, the RGBA8 pixels
    // (row-major) of the whole picture.
    static void renderRows(int background, int top, int bottom, std::uint8_t* rgba);

    BackgroundArt() = delete;
};

}  // namespace vantor::art
