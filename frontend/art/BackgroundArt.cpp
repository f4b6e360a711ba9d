/*
 * Computes a background pixel by pixel for a band of rows. renderRows() limits the band and picks
 * a painter, which sets up noise for those rows and hands paint() a function from position to
 * colour. Noise and patterns are asked for in picture coordinates, not band coordinates, so
 * separately painted bands belong to one picture. Bands that do not overlap write different bytes
 * and share no changing state.
 */
#include "frontend/art/BackgroundArt.h"

#include "frontend/art/Canvas.h"
#include "frontend/art/Noise.h"
#include "frontend/art/NoiseField.h"
#include "frontend/art/Tint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor::art {

namespace {

constexpr int kW = BackgroundArt::kWidth;
constexpr int kH = BackgroundArt::kHeight;

// The pointer is to the first pixel of the whole picture, not of the band; top and bottom are
// already limited to its height.
struct Rows {
    int top;
    int bottom;
    std::uint8_t* rgba;
};

// Writes colour(x, y) at each pixel centre of the rows.
template <class ColorAt>
void paint(Rows rows, ColorAt&& colour) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = rows.top; y < rows.bottom; ++y) {
        std::uint8_t* p = rows.rgba + static_cast<std::size_t>(y) * kW * 4;
        for (int x = 0; x < kW; ++x, p += 4) {
            const Color c = colour(x, y, x + 0.5f, y + 0.5f);
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = 255;
        }
    }
}

// t modulo period, in [0, period).
float wrap(float t, float period) { return t - std::floor(t / period) * period; }

// 1 in the middle of the table, falling towards the corners.
float vignette(float x, float y) {
    // At the centre r2 is 0 and the result 1; halfway down the left edge r2 is 0.65, giving about
    // 0.48; in the corners it reaches 1.3 and the clamp gives 0.
    constexpr float kx = 1.0f / (kW * 0.62f), ky = 1.0f / (kH * 0.62f);
    const float dx = (x - kW / 2.0f) * kx, dy = (y - kH / 2.0f) * ky;
    const float r2 = dx * dx + dy * dy;
    return std::clamp(1.0f - 0.85f * r2 * r2 - 0.25f * r2, 0.0f, 1.0f);
}

void felt(Rows rows, Color centre, Color rim, std::uint32_t seed) {
    const NoiseField cloud(kW, rows.bottom - rows.top, 8, 1.0f / 180, seed, 4, rows.top);
    paint(rows, [&](int ix, int iy, float x, float y) {
        const float grain = Noise::hash(ix, iy, seed);
        const float fibre = Noise::hash(ix >> 1, iy / 3, seed + 1);
        const Color c = mix(rim, centre, vignette(x, y));
        return scaled(c, (0.9f + 0.16f * cloud.at(x, y)) * (0.96f + 0.05f * grain + 0.03f * fibre));
    });
}

void wood(Rows rows) {
    const std::uint32_t seed = 404;
    const NoiseField warp(kW, rows.bottom - rows.top, 4, 1.0f / 60, seed, 3, rows.top);
    constexpr int plank = 90;
    constexpr float length = 900;
    // What depends only on the plank and the column, worked out once per plank.
    struct Column {
        float shade;  // the plank's tone, darkened at its ends
        float wave;   // a slow bend of the grain
    };
    std::vector<Column> columns(kW);
    int columnsRow = -1;
    paint(rows, [&](int ix, int iy, float x, float y) {
        const int row = iy / plank;
        // paint() goes down row by row, so the columns are filled once for each plank in the band.
        // The start value -1 matches no plank, which forces the first fill.
        if (row != columnsRow) {
            columnsRow = row;
            const float start = Noise::hash(row, 0, seed) * length;  // planks end at different places
            for (int cx = 0; cx < kW; ++cx) {
                const float shifted = cx + 0.5f + start;
                const float joint = wrap(shifted, length), end = std::min(joint, length - joint);
                // The picture is 1280 wide and boards are 900 long, so one or two joints show in a
                // row; the board's number lets the tone change at a joint.
                const float tint = 0.86f + 0.22f * Noise::hash(row, static_cast<int>(shifted / length), seed + 5);
                columns[static_cast<std::size_t>(cx)] = {tint * (0.45f + 0.55f * std::clamp(end / 2.0f, 0.0f, 1.0f)),
                                                         std::sin((cx + 0.5f) / 260 + row * 1.7f) * 5};
            }
        }
        const Column& col = columns[static_cast<std::size_t>(ix)];
        const float ly = y - static_cast<float>(row * plank);
        // Grain runs along the plank: the warp is stretched lengthwise. The
        // rings are a smooth hump repeated every 4.5 pixels across the grain.
        const float w = warp.at(x * 0.3f + row * 37, y);
        const float phase = (ly + w * 40 + col.wave) / 4.5f + Noise::hash(row, 1, seed);
        const float t = phase - std::floor(phase);
        // The hump is 0 at t = 0 and t = 1 and peaks at 1 for t = 0.5, so the rings join without a
        // step where t wraps.
        const float hump = 4 * t * (1 - t);
        const float ring = hump * hump;
        const float fleck = Noise::hash(ix / 7, iy, seed + 9);
        Color c = mix(Color::rgb(54, 32, 18), Color::rgb(104, 66, 38), 0.35f + 0.35f * ring * ring + 0.3f * w);
        const float seam = std::min(ly, plank - ly);
        const float dark = std::min(0.45f + 0.55f * std::clamp(seam / 2.5f, 0.0f, 1.0f), 1.0f);
        return scaled(c, col.shade * dark * (0.95f + 0.08f * fleck) * (0.55f + 0.45f * vignette(x, y)));
    });
}

void slate(Rows rows) {
    const std::uint32_t seed = 505;
    const NoiseField cloud(kW, rows.bottom - rows.top, 8, 1.0f / 120, seed, 4, rows.top);
    paint(rows, [&](int ix, int iy, float x, float y) {
        const float grain = Noise::hash(ix, iy, seed);
        const Color c = mix(Color::rgb(20, 22, 28), Color::rgb(60, 66, 78), vignette(x, y));
        // A faint quilted diamond pattern: thin dark seams 80 pixels apart.
        const float u = wrap(x + y, 80), v = wrap(x - y, 80);
        // The 80 pixels are measured along a row; multiplying by 0.7071 gives the distance
        // straight across a slanted seam.
        const float seam = std::min(std::min(u, 80 - u), std::min(v, 80 - v)) * 0.7071f;
        const float line = coverage(seam - 0.8f);
        return scaled(c, (0.9f + 0.18f * cloud.at(x, y)) * (0.97f + 0.05f * grain) * (1 - 0.12f * line));
    });
}

}  // namespace

void BackgroundArt::renderRows(int background, int top, int bottom, std::uint8_t* rgba) {
    const Rows rows{std::clamp(top, 0, kH), std::clamp(bottom, 0, kH), rgba};
    // Returning here keeps the noise fields from being built with no rows. A band of 700 to 800
    // has by now become 700 to 720.
    if (rows.top >= rows.bottom || !rgba) return;
    switch (background) {
        case 1: felt(rows, Color::rgb(44, 110, 180), Color::rgb(12, 38, 80), 202); break;
        case 2: felt(rows, Color::rgb(140, 34, 54), Color::rgb(48, 8, 20), 303); break;
        case 3: wood(rows); break;
        case 4: slate(rows); break;
        case 5: felt(rows, Color::rgb(104, 56, 146), Color::rgb(34, 14, 56), 606); break;
        default: felt(rows, Color::rgb(46, 140, 78), Color::rgb(14, 62, 34), 101); break;
    }
}

}  // namespace vantor::art
