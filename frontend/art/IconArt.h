#pragma once

#include "frontend/art/Canvas.h"

namespace vantor::art {

enum class Icon { SoundOn, SoundOff, VibrateOn, VibrateOff };

// The small interface pictures: the sound and vibration switches (a white
// glyph on a dark round plate, so they read on any background; "off" is dimmed
// and struck through) and the panel behind toasts and dialogs.
class IconArt {
public:
    static constexpr int kIconSize = 128;
    static constexpr int kPanelSize = 96;
    // The panel's corner radius, and the border to keep unscaled when it is
    // stretched as a nine-slice picture.
    static constexpr int kPanelRadius = 24;
    static constexpr int kPanelSliceBorder = 32;

    static void drawIcon(Canvas& canvas, Icon icon);
    // A white rounded rectangle, lighter at the top, with a grey rim: tinted
    // by the image colour it gives any panel colour.
    static void drawPanel(Canvas& canvas);

    IconArt() = delete;
};

}  // namespace vantor::art
