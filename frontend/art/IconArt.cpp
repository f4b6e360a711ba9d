/*
 * Paints the round switch icons and the stretchable panel from distance functions onto a canvas
 * the caller supplies. An icon is laid out in a 128-unit square and multiplied by one scale, while
 * the panel works in plain pixels. Later shapes cover earlier ones, so an icon goes plate, rim,
 * glyph, then sound arcs, buzz lines or strike.
 */
#include "frontend/art/IconArt.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/Tint.h"

#include <cmath>

namespace vantor::art {

namespace {

constexpr float kPi = 3.14159265f;

void speaker(Canvas& canvas, float s, Color c) {
    static constexpr P2 body[] = {{30, 52}, {46, 52}, {68, 32}, {68, 96}, {46, 76}, {30, 76}};
    // Corners are in 128-unit space: the point is divided by s to test against them and the
    // distance multiplied back, so the canvas gets a distance in pixels.
    canvas.fill(Box{0, 0, 128 * s, 128 * s},
                [=](float x, float y) {
                    return sdPolygon(x / s, y / s, body) * s - 2.0f * s;  // a little rounder at the corners
                },
                c);
}

void phone(Canvas& canvas, float s, Color c) {
    // Outline of a phone with its screen cut out and a home button.
    canvas.fill(Box{0, 0, 128 * s, 128 * s},
                [=](float x, float y) {
                    const float outer = sdRoundedBox(x / s, y / s, 64, 64, 19, 32, 7);
                    const float screen = sdRoundedBox(x / s, y / s, 64, 60, 13, 22, 2);
                    // Taking the larger of the phone's distance and the negated screen distance
                    // cuts the screen out: at (64, 60) the screen gives -13, so the result is +13,
                    // outside.
                    return std::max(outer, -screen) * s;
                },
                c);
    canvas.fillCircle(64 * s, 90 * s, 2.6f * s, c);
}

void shakeLines(Canvas& canvas, float s, Color c) {
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 2; ++k) {
            const float x = 64 + side * (29 + k * 9);
            // A short zigzag: the phone buzzing.
            const float ys[] = {48, 56, 64, 72, 80};
            for (int i = 0; i < 4; ++i) {
                // A segment ends where the next begins, since the parity of i flips the offset;
                // multiplying by side mirrors the two halves.
                const float xa = x + ((i % 2) ? 2.5f : -2.5f) * side, xb = x + ((i % 2) ? -2.5f : 2.5f) * side;
                canvas.line(xa * s, ys[i] * s, xb * s, ys[i + 1] * s, 3.2f * s, c);
            }
        }
    }
}

}  // namespace

void IconArt::drawIcon(Canvas& canvas, Icon icon) {
    const float s = canvas.width() / 128.0f;
    const float c = 64 * s;
    const bool on = icon == Icon::SoundOn || icon == Icon::VibrateOn;
    // The plate: dark glass with a light rim.
    canvas.fillWith(Box{0, 0, 128 * s, 128 * s}, [=](float x, float y) { return sdCircle(x, y, c, c, 60 * s); },
                    [=](float, float y) {
                        return mix(Color(0.24f, 0.27f, 0.33f, 0.92f), Color(0.09f, 0.10f, 0.13f, 0.92f), y / (128 * s));
                    });
    // The absolute value turns the circle into a band from 56 to 60 units, flush with the plate's
    // edge.
    canvas.fill(Box{0, 0, 128 * s, 128 * s},
                [=](float x, float y) { return std::fabs(sdCircle(x, y, c, c, 58 * s)) - 2 * s; },
                Color(1, 1, 1, 0.55f));
    const Color glyph = on ? Color::white() : Color(0.72f, 0.74f, 0.78f, 1);
    const Color strike = Color::rgb(240, 72, 72);
    if (icon == Icon::SoundOn || icon == Icon::SoundOff) {
        speaker(canvas, s, glyph);
        if (on) {
            for (float r : {14.0f, 26.0f})
                canvas.fill(Box{0, 0, 128 * s, 128 * s},
                            [=](float x, float y) { return sdArc(x, y, 70 * s, 64 * s, r * s, 3.4f * s, 0, kPi * 0.55f); },
                            glyph);
        } else {
            canvas.line(80 * s, 52 * s, 102 * s, 76 * s, 7 * s, strike);
            canvas.line(102 * s, 52 * s, 80 * s, 76 * s, 7 * s, strike);
        }
    } else {
        phone(canvas, s, glyph);
        if (on) {
            shakeLines(canvas, s, glyph);
        } else {
            // The wider dark line goes down first and leaves 2 units showing on either side of the
            // red one, parting it from the grey phone.
            canvas.line(36 * s, 36 * s, 92 * s, 92 * s, 10 * s, Color(0.09f, 0.10f, 0.13f, 1));
            canvas.line(36 * s, 36 * s, 92 * s, 92 * s, 6 * s, strike);
        }
    }
}

void IconArt::drawPanel(Canvas& canvas) {
    // Pixel units here, not 128ths: the 24-pixel corners must fit inside the 32-pixel slice
    // border, or stretching would distort them.
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.fillWith(Box{0, 0, w, h},
                    [=](float x, float y) { return sdRoundedBox(x, y, w / 2, h / 2, w / 2, h / 2, kPanelRadius); },
                    [=](float, float y) { return mix(Color(1, 1, 1, 1), Color(0.9f, 0.9f, 0.92f, 1), y / h); });
    canvas.strokeRoundedRect(0, 0, w, h, kPanelRadius, 2, Color(0.72f, 0.72f, 0.76f, 1));
}

}  // namespace vantor::art
