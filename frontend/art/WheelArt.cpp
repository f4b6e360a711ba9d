/*
 * Draws the prize wheel and its pointer, and works out which sector a given turn leaves under the
 * pointer. Angles are measured in degrees clockwise from the top, and sectorCentreDegrees and
 * sectorAtPointer share the same first centre and step. drawWheel colours its pixels through
 * sectorAtPointer and takes its labels from prizes, so the picture and the landing result follow
 * the same layout. Both drawing methods paint in layers, and later layers hide the rough ends of
 * earlier ones.
 */
#include "frontend/art/WheelArt.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/Tint.h"

#include <cmath>
#include <string>

namespace vantor::art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFirstCentre = 12;  // degrees clockwise from the top
constexpr float kStep = 360.0f / WheelArt::kSectors;

// Angle of (dx, dy) in degrees clockwise from the top, in [0, 360).
float clockwiseFromTop(float dx, float dy) {
    float a = std::atan2(dx, -dy) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

void star(Canvas& canvas, float cx, float cy, float outer, float inner, Color c) {
    P2 v[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and moves 36 degrees per corner, with even corners on the outer radius
        // and odd ones on the inner.
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        v[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    canvas.fill(Box::around(cx, cy, outer + 1, outer + 1), [&](float x, float y) { return sdPolygon(x, y, v); }, c);
}

}  // namespace

const std::array<int, WheelArt::kSectors>& WheelArt::prizes() {
    // Clockwise from the top: what each landing angle of the spin pays.
    static const std::array<int, kSectors> p = {1000, 100, 300, 700, 100, 200, 900, 100, 300, 500, 100, 200};
    return p;
}

float WheelArt::sectorCentreDegrees(int i) { return kFirstCentre + kStep * i; }

int WheelArt::sectorAtPointer(float zDegrees) {
    // Turning the wheel by z brings the picture's point at -z under the top.
    float a = std::fmod(-zDegrees - kFirstCentre + kStep / 2, 360.0f);
    if (a < 0) a += 360;
    // A tiny negative remainder plus 360 can round to exactly 360, which would give sector 12; the
    // modulo brings it back to 0.
    return static_cast<int>(a / kStep) % kSectors;
}

Color WheelArt::sectorColor(int i) {
    static const Color cycle[] = {Color::rgb(222, 48, 62),  Color::rgb(38, 110, 222), Color::rgb(34, 160, 84),
                                  Color::rgb(132, 70, 204), Color::rgb(232, 78, 150), Color::rgb(18, 158, 170)};
    if (i == 0) return Color::rgb(252, 200, 48);
    // Sector 0 is outside the cycle, so sector 7 repeats the colour of sector 1 and neighbours
    // still differ. i must not be negative.
    return cycle[(i - 1) % 6];
}

void WheelArt::drawWheel(Canvas& canvas, TextRasterizer& text) {
    const float size = static_cast<float>(canvas.width());
    // All sizes below are given for a wheel 640 wide and scaled by k. Only the width is read, so
    // the canvas should be square.
    const float k = size / kWheelSize;
    const float c = size / 2, rim = 318 * k, face = 300 * k, hub = 50 * k;
    const Box all{0, 0, size, size};

    // Sectors, shaded darker towards the hub.
    canvas.fillWith(all, [=](float x, float y) { return sdCircle(x, y, c, c, face + 1); },
                    [=](float x, float y) {
                        const float r = length(x - c, y - c) / face;
                        // The point at angle a comes under the pointer when the wheel is turned by
                        // -a, hence the minus sign.
                        const int i = sectorAtPointer(-clockwiseFromTop(x - c, y - c));
                        // Brightness runs from 0.72 at the centre to 1.08 at the edge, and scaled
                        // caps the channels at 1. The square root brightens quickly near the hub:
                        // a quarter of the way out it is already 0.9.
                        return scaled(sectorColor(i), 0.72f + 0.36f * std::sqrt(r));
                    });
    // White spokes between the sectors.
    for (int i = 0; i < kSectors; ++i) {
        // Half a step before the centre is the sector's border. The hub and the rim, painted
        // later, cover the ends of the spokes.
        const float a = (sectorCentreDegrees(i) - kStep / 2) * kPi / 180;
        canvas.line(c, c, c + face * std::sin(a), c - face * std::cos(a), 4 * k, Color(1, 1, 1, 0.95f));
    }
    // The prizes, reading from the hub outwards.
    for (int i = 0; i < kSectors; ++i) {
        const float phi = sectorCentreDegrees(i) * kPi / 180;
        const float r = 190 * k;
        const float x = c + r * std::sin(phi), y = c - r * std::cos(phi);
        const Mask& m = text.text(ArtFont::SansBold, static_cast<int>(56 * k), std::to_string(prizes()[i]));
        // Without the font the wheel is drawn without numbers; skipping also avoids dividing by a
        // zero height or width below.
        if (m.empty()) continue;
        const float h = 40 * k;
        // The height is fixed, and only the width is squeezed when a number would be longer than
        // 170 units. Centred at radius 190, it then spans 105 to 275, between hub and rim.
        const float sx = std::min(h / m.height(), 170 * k / m.width());
        const Color ink = i == 0 ? Color::rgb(110, 52, 0) : Color::white();
        // The shadow's offset turns with the text, so it falls below the digits as they are read.
        // At phi = 90 degrees the text is level and the offset is straight down.
        canvas.drawMask(m, x + 2 * k * std::cos(phi), y + 2 * k * std::sin(phi), sx, h / m.height(), phi - kPi / 2,
                        Color(0, 0, 0, 0.35f));
        canvas.drawMask(m, x, y, sx, h / m.height(), phi - kPi / 2, ink);
    }
    // The gold rim with its lights.
    canvas.fillWith(all,
                    [=](float x, float y) { return std::max(sdCircle(x, y, c, c, rim), -sdCircle(x, y, c, c, face)); },
                    [=](float, float y) {
                        const float t = (y - (c - rim)) / (2 * rim);
                        return mix(Color::rgb(255, 222, 120), Color::rgb(176, 112, 20), t);
                    });
    canvas.fill(all, [=](float x, float y) { return std::fabs(sdCircle(x, y, c, c, rim)) - 1.5f * k; },
                Color::rgb(110, 64, 8));
    canvas.fill(all, [=](float x, float y) { return std::fabs(sdCircle(x, y, c, c, face)) - 1.5f * k; },
                Color::rgb(120, 72, 10));
    for (int i = 0; i < 2 * kSectors; ++i) {
        // Lights are half a step apart at radius 309, the middle of the rim. Even ones sit at the
        // sector borders (the first at -3 degrees), odd ones at the centres.
        const float a = (i * kStep / 2 + kFirstCentre - kStep / 2) * kPi / 180;
        const float bx = c + 309 * k * std::sin(a), by = c - 309 * k * std::cos(a);
        canvas.fillCircle(bx, by, 6 * k, Color::rgb(120, 72, 10));
        canvas.fillCircle(bx, by, 4.5f * k, i % 2 ? Color::rgb(255, 250, 220) : Color::rgb(255, 240, 150));
    }
    // The hub.
    canvas.fillWith(all, [=](float x, float y) { return sdCircle(x, y, c, c, hub); },
                    [=](float, float y) {
                        return mix(Color::rgb(255, 226, 130), Color::rgb(184, 118, 22), (y - (c - hub)) / (2 * hub));
                    });
    canvas.fill(all, [=](float x, float y) { return std::fabs(sdCircle(x, y, c, c, hub)) - 2 * k; },
                Color::rgb(110, 64, 8));
    star(canvas, c, c, 30 * k, 12 * k, Color::rgb(255, 250, 228));
}

void WheelArt::drawPointer(Canvas& canvas) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const float cx = w / 2, head = w * 0.36f, headY = head + 4;
    auto shape = [=](float x, float y) {
        // The triangle's shoulders lie just inside the circle, which is about 0.94 heads wide on
        // either side at that height, so the outline has no step.
        const P2 v[] = {{cx - head * 0.92f, headY + head * 0.35f}, {cx + head * 0.92f, headY + head * 0.35f}, {cx, h - 3}};
        return std::min(sdCircle(x, y, cx, headY, head), sdPolygon(x, y, v));
    };
    const Box all{0, 0, w, h};
    canvas.shade(all, [=](float x, float y) {
        const float d = shape(x - 2, y - 3);
        return Color(0, 0, 0, 0.3f * std::clamp(1 - d / 4, 0.0f, 1.0f));
    });
    canvas.fill(all, shape, Color::rgb(120, 72, 10));
    // Adding 4 to the distance shrinks the shape by 4 pixels and leaves the brown fill below
    // visible as a border.
    canvas.fillWith(all, [=](float x, float y) { return shape(x, y) + 4; },
                    [=](float, float y) { return mix(Color::rgb(250, 80, 80), Color::rgb(170, 20, 30), y / h); });
    canvas.fillCircle(cx, headY, head * 0.42f, Color::rgb(255, 222, 120));
    canvas.fillCircle(cx - head * 0.12f, headY - head * 0.12f, head * 0.14f, Color(1, 1, 1, 0.8f));
}

}  // namespace vantor::art
