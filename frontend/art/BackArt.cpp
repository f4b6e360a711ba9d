/*
 * Draws a card back in layers: paper with a grey edge, a patterned panel inside the border, then
 * an inner line and a centre piece that lie over the pattern. The pattern functions turn one
 * pixel's position into a colour and keep no state. They bring their distances to pixels first, so
 * that a distance can be turned directly into a soft edge.
 */
#include "frontend/art/BackArt.h"

#include "frontend/art/FaceArt.h"
#include "frontend/art/Sdf.h"
#include "frontend/art/Tint.h"

#include <cmath>

namespace vantor::art {

namespace {

constexpr float kW = FaceArt::kWidth;
constexpr float kH = FaceArt::kHeight;
constexpr float kCx = kW / 2, kCy = kH / 2;
constexpr float kInset = 9;  // the white border
constexpr float kPi = 3.14159265f;

// 1 on the first half of each period along t, 0 on the second, with a
// one-pixel ramp at the edges.
float bands(float t, float period) {
    // fmod keeps the sign of t, so negative values are moved up one period. With period 12, t = 3
    // gives d = 3 and clamps to 1, t = 9 gives -3 and 0, and t = 0 gives exactly 0.5.
    float tt = std::fmod(t, period);
    if (tt < 0) tt += period;
    const float half = period / 2;
    const float d = tt < half ? std::min(tt, half - tt) : -std::min(tt - half, period - tt);
    return std::clamp(0.5f + d, 0.0f, 1.0f);
}

// Distance in pixels to the nearest line of a lattice of spacing period.
float toLine(float t, float period) {
    float tt = std::fmod(t, period);
    if (tt < 0) tt += period;
    return std::min(tt, period - tt);
}

Color lattice(float x, float y) {
    const Color base = Color::rgb(172, 26, 40), line = Color::rgb(236, 104, 112);
    const float s = 18, k = 0.70710678f;
    // u and v are the coordinates turned by 45 degrees; k is 1 / sqrt(2), so they still count
    // pixels and the lines are 18 pixels apart.
    const float u = (x - kCx + y - kCy) * k, v = (x - kCx - (y - kCy)) * k;
    const float d = std::min(toLine(u, s), toLine(v, s));
    Color c = mix(base, line, coverage(d - 1.1f));
    // A small diamond in each cell.
    const float cu = toLine(u + s / 2, s), cv = toLine(v + s / 2, s);
    // In these turned axes, cu + cv below 3.2 comes out on the card as an upright square about 4.5
    // pixels wide, in the middle of the cell.
    return mix(c, Color::rgb(250, 196, 120), coverage(cu + cv - 3.2f));
}

// The argument is the depth below the panel's edge, so the bands follow its outline as nested
// frames, 6 pixels light and 6 dark.
Color concentric(float inside) {
    return mix(Color::rgb(26, 62, 150), Color::rgb(52, 108, 212), bands(inside, 12));
}

Color dots(float x, float y) {
    const Color base = Color::rgb(20, 108, 68), dot = Color::rgb(132, 220, 168);
    const float s = 16;
    // Rows of dots, every other row shifted by half a step; one dot sits on
    // the centre.
    const float ly = y - kCy + s / 2;
    const float row = std::floor(ly / s);
    // At the card's centre ly and lx are both 8 and row is 0, so fx and fy are 0. The test on the
    // lowest bit also works for the negative rows above the centre.
    const float lx = x - kCx + s / 2 + ((static_cast<int>(row) & 1) ? s / 2 : 0);
    const float fx = lx - std::floor(lx / s) * s - s / 2, fy = ly - row * s - s / 2;
    return mix(base, dot, coverage(length(fx, fy) - 4.2f));
}

Color stripes(float x, float y) {
    return mix(Color::rgb(74, 34, 116), Color::rgb(112, 64, 166), bands((x + y) * 0.70710678f, 14));
}

Color sunburst(float x, float y) {
    const float r = length(x - kCx, y - kCy);
    const float rays = 24;
    // t runs from 0 to 24 round the circle; both ends have the fraction 0, so no seam shows where
    // atan2 jumps.
    const float t = (std::atan2(y - kCy, x - kCx) + kPi) / (2 * kPi) * rays;
    const float frac = t - std::floor(t);
    // Signed distance in pixels to the edge of the lighter ray at this radius.
    const float edge = (0.25f - std::fabs(frac - 0.5f)) * (2 * kPi * r / rays);
    Color c = mix(Color::rgb(16, 30, 74), Color::rgb(30, 54, 120), std::clamp(0.5f + edge, 0.0f, 1.0f));
    return mix(c, Color::rgb(8, 14, 40), std::clamp((r - 40) / 120, 0.0f, 1.0f) * 0.5f);
}

Color argyle(float x, float y) {
    // Whole steps of u and v bound diamonds 22 wide and 30 tall; the parity of the two cell
    // numbers colours them like a chessboard.
    const float u = (x - kCx) / 22 + (y - kCy) / 30, v = (x - kCx) / 22 - (y - kCy) / 30;
    const bool odd = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) & 1;
    Color c = odd ? Color::rgb(16, 112, 118) : Color::rgb(26, 146, 152);
    // Thin dashed lines through the diamonds' centres.
    const float k = 1.0f / std::sqrt(1.0f / (22 * 22) + 1.0f / (30 * 30));
    const float du = std::fabs(u + 0.5f - std::round(u + 0.5f)) * k, dv = std::fabs(v + 0.5f - std::round(v + 0.5f)) * k;
    const float dash = bands(y, 8);
    return mix(c, Color::rgb(230, 246, 240), 0.55f * dash * coverage(std::min(du, dv) - 0.6f));
}

// Corners alternate between the outer and the inner radius, starting at -pi / 2, which points up
// because y grows downwards. Five points give ten corners.
void star(Canvas& canvas, float cx, float cy, float outer, float inner, int points, Color c) {
    std::vector<P2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + i * kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    canvas.fill(Box::around(cx, cy, outer + 1, outer + 1), [&](float x, float y) { return sdPolygon(x, y, v); }, c);
}

void ring(Canvas& canvas, float cx, float cy, float r, float width, Color c) {
    canvas.fill(Box::around(cx, cy, r + width, r + width),
                [=](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r)) - width / 2; }, c);
}

}  // namespace

void BackArt::draw(Canvas& canvas, int back) {
    const Box all{0, 0, kW, kH};
    auto card = [](float x, float y) { return sdRoundedBox(x, y, kCx, kCy, kW / 2, kH / 2, 12); };
    auto panel = [](float x, float y) { return sdRoundedBox(x, y, kCx, kCy, kW / 2 - kInset, kH / 2 - kInset, 7); };
    const Color paper = back == 4 ? Color::rgb(246, 236, 210) : Color::rgb(250, 250, 248);
    canvas.fill(all, card, paper);
    canvas.strokeRoundedRect(0, 0, kW, kH, 12, 2, Color::rgb(176, 176, 176));
    canvas.fillWith(all, panel, [&](float x, float y) {
        // Numbers without a case get the lattice here and its centre piece below, so a new back
        // needs a case in both switches.
        switch (back) {
            case 1: return concentric(-panel(x, y));
            case 2: return dots(x, y);
            case 3: return stripes(x, y);
            case 4: return sunburst(x, y);
            case 5: return argyle(x, y);
            default: return lattice(x, y);
        }
    });
    // An inner line and a centre piece, each in its back's own accent.
    switch (back) {
        case 1:
            canvas.strokeRoundedRect(kInset + 4, kInset + 4, kW - 2 * kInset - 8, kH - 2 * kInset - 8, 5, 1.5f,
                                     Color(1, 1, 1, 0.55f));
            // The sum of both offsets times 0.7071 measures the distance to a diamond's sides: 13
            // puts the corners 18.4 pixels out, inside the 24-pixel box.
            canvas.fill(Box::around(kCx, kCy, 24, 24),
                        [](float x, float y) { return (std::fabs(x - kCx) + std::fabs(y - kCy)) * 0.7071f - 13; },
                        Color::rgb(240, 244, 255));
            canvas.fill(Box::around(kCx, kCy, 24, 24),
                        [](float x, float y) { return (std::fabs(x - kCx) + std::fabs(y - kCy)) * 0.7071f - 7; },
                        Color::rgb(52, 108, 212));
            break;
        case 2:
            canvas.strokeRoundedRect(kInset + 4, kInset + 4, kW - 2 * kInset - 8, kH - 2 * kInset - 8, 5, 1.5f,
                                     Color(1, 1, 1, 0.6f));
            canvas.fillCircle(kCx, kCy, 26, Color::rgb(250, 250, 248));
            canvas.fillCircle(kCx, kCy, 21, Color::rgb(20, 108, 68));
            canvas.fillCircle(kCx, kCy, 9, Color::rgb(132, 220, 168));
            break;
        case 3:
            canvas.strokeRoundedRect(kInset + 4, kInset + 4, kW - 2 * kInset - 8, kH - 2 * kInset - 8, 5, 1.5f,
                                     Color::rgb(236, 196, 92));
            canvas.fillCircle(kCx, kCy, 30, Color::rgb(54, 22, 88));
            ring(canvas, kCx, kCy, 30, 3, Color::rgb(236, 196, 92));
            star(canvas, kCx, kCy, 22, 9, 5, Color::rgb(236, 196, 92));
            break;
        case 4:
            canvas.strokeRoundedRect(kInset + 4, kInset + 4, kW - 2 * kInset - 8, kH - 2 * kInset - 8, 5, 1.5f,
                                     Color::rgb(222, 178, 76));
            ring(canvas, kCx, kCy, 34, 3, Color::rgb(222, 178, 76));
            ring(canvas, kCx, kCy, 28, 1.2f, Color::rgb(222, 178, 76));
            star(canvas, kCx, kCy, 22, 7, 8, Color::rgb(240, 204, 100));
            break;
        case 5:
            canvas.strokeRoundedRect(kInset + 4, kInset + 4, kW - 2 * kInset - 8, kH - 2 * kInset - 8, 5, 1.5f,
                                     Color(1, 1, 1, 0.7f));
            // 24 is the exact pixel scale for half axes 30 and 40, 1 / sqrt(1/900 + 1/1600); for
            // the smaller diamond it is 19.2, rounded to 19.
            canvas.fill(Box::around(kCx, kCy, 40, 48),
                        [](float x, float y) { return (std::fabs(x - kCx) / 30 + std::fabs(y - kCy) / 40 - 1) * 24; },
                        Color::rgb(250, 250, 248));
            canvas.fill(Box::around(kCx, kCy, 40, 48),
                        [](float x, float y) { return (std::fabs(x - kCx) / 24 + std::fabs(y - kCy) / 32 - 1) * 19; },
                        Color::rgb(16, 112, 118));
            star(canvas, kCx, kCy, 14, 5, 4, Color::rgb(250, 250, 248));
            break;
        default:
            canvas.strokeRoundedRect(kInset + 4, kInset + 4, kW - 2 * kInset - 8, kH - 2 * kInset - 8, 5, 1.5f,
                                     Color::rgb(250, 196, 120));
            canvas.fillRoundedRect(kCx - 26, kCy - 26, 52, 52, 8, Color::rgb(250, 250, 248));
            canvas.fillRoundedRect(kCx - 21, kCy - 21, 42, 42, 5, Color::rgb(172, 26, 40));
            star(canvas, kCx, kCy, 15, 6, 4, Color::rgb(250, 196, 120));
            break;
    }
}

}  // namespace vantor::art
