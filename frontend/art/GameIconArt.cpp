#include "frontend/art/GameIconArt.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/SuitArt.h"
#include "frontend/art/Tint.h"

#include <algorithm>
#include <cmath>

namespace vantor::art {

namespace {

constexpr float kPi = 3.14159265f;

// A card lying on the table: centre, half sizes, corner radius and turn, in
// pixels and radians (clockwise, y down).
struct CardPose {
    float cx, cy, hw, hh, radius, turn;

    // The point (x, y) in the card's own frame, origin at its centre.
    P2 local(float x, float y) const {
        const float c = std::cos(turn), s = std::sin(turn);
        const float dx = x - cx, dy = y - cy;
        return {dx * c + dy * s, -dx * s + dy * c};
    }
    float distance(float x, float y, float inset = 0) const {
        const P2 p = local(x, y);
        return sdRoundedBox(p.x, p.y, 0, 0, hw - inset, hh - inset, std::max(radius - inset, 0.5f));
    }
    Box bounds() const {
        const float r = std::sqrt(hw * hw + hh * hh) + 2;
        return Box::around(cx, cy, r, r);
    }
};

// A soft shadow under a card, offset towards the bottom right.
void shadow(Canvas& canvas, const CardPose& card, float u) {
    CardPose below = card;
    below.cx += 3 * u;
    below.cy += 5 * u;
    const float reach = 9 * u;
    canvas.shadeNear(below.bounds().grown(reach), [&](float x, float y) { return below.distance(x, y); }, reach,
                     [&](float x, float y) {
                         const float d = below.distance(x, y);
                         const float a = 0.38f * std::clamp(1 - (d + reach * 0.3f) / (reach * 1.3f), 0.0f, 1.0f);
                         return Color(0, 0, 0, a);
                     });
}

void paper(Canvas& canvas, const CardPose& card) {
    canvas.fillWith(card.bounds(), [&](float x, float y) { return card.distance(x, y); },
                    [&](float x, float y) {
                        const P2 p = card.local(x, y);
                        return mix(Color::rgb(255, 255, 252), Color::rgb(226, 224, 214), (p.y / card.hh + 1) / 2);
                    });
    canvas.fill(card.bounds(),
                [&](float x, float y) { return std::fabs(card.distance(x, y) + 0.6f) - 0.6f; },
                Color::rgb(150, 146, 132, 200));
}

// The red lattice back of the classic deck, inside a white border.
void back(Canvas& canvas, const CardPose& card, float u) {
    paper(canvas, card);
    const float inset = 7 * u;
    const Color red = Color::rgb(176, 28, 36), light = Color::rgb(222, 84, 84);
    const float cell = 13 * u;
    canvas.fillWith(card.bounds(), [&](float x, float y) { return card.distance(x, y, inset); },
                    [&](float x, float y) {
                        const P2 p = card.local(x, y);
                        // Two families of diagonal lines make the lattice.
                        const float a = std::fabs(std::remainder(p.x + p.y, cell)) / cell;
                        const float b = std::fabs(std::remainder(p.x - p.y, cell)) / cell;
                        const float lineness = std::clamp((0.14f - std::min(a, b)) * 10, 0.0f, 1.0f);
                        return mix(red, light, lineness);
                    });
}

// The spade ace: one large spade in the middle and a small one in two corners.
void ace(Canvas& canvas, const CardPose& card, float u) {
    paper(canvas, card);
    const Color ink = SuitArt::pictureColors()[3];
    auto spadeAt = [&](float lx, float ly, float size, bool flipped) {
        const float inv = 1 / size, flip = flipped ? -1.0f : 1.0f;
        canvas.fill(card.bounds(),
                    [&](float x, float y) {
                        const P2 p = card.local(x, y);
                        return SuitArt::distance(4, (p.x - lx) * inv * flip, (p.y - ly) * inv * flip) * size;
                    },
                    ink);
    };
    spadeAt(0, 2 * u, card.hw * 1.25f, false);
    spadeAt(-card.hw + 12 * u, -card.hh + 14 * u, 15 * u, false);
    spadeAt(card.hw - 12 * u, card.hh - 14 * u, 15 * u, true);
}

}  // namespace

void GameIconArt::draw(Canvas& canvas) {
    const float size = static_cast<float>(std::min(canvas.width(), canvas.height()));
    const float u = size / 256;  // designed on a 256-pixel grid
    const float c = size / 2;

    // The table: green felt, lit in the middle, with a dark rim.
    const float half = 118 * u, radius = 46 * u;
    auto table = [=](float x, float y) { return sdRoundedBox(x, y, c, c, half, half, radius); };
    canvas.fillWith(Box{0, 0, size, size}, table, [=](float x, float y) {
        const float r = std::clamp(length(x - c, y - c * 0.9f) / (half * 1.35f), 0.0f, 1.0f);
        return mix(Color::rgb(46, 150, 82), Color::rgb(14, 78, 40), r * r);
    });
    canvas.fill(Box{0, 0, size, size}, [=](float x, float y) { return std::fabs(table(x, y) + 2.5f * u) - 2.5f * u; },
                Color::rgb(8, 48, 24, 230));

    const CardPose behind{104 * u, 132 * u, 50 * u, 72 * u, 9 * u, -15 * kPi / 180};
    const CardPose front{152 * u, 124 * u, 50 * u, 72 * u, 9 * u, 11 * kPi / 180};
    shadow(canvas, behind, u);
    back(canvas, behind, u);
    shadow(canvas, front, u);
    ace(canvas, front, u);
}

}  // namespace vantor::art
