/*
 * Paints a round badge with a head-and-shoulders figure by stacking filled shapes from back to
 * front, later ones covering earlier ones. A table row chosen by the avatar number gives four
 * colours and a hair style, and the style decides what is drawn behind the head and what goes over
 * it. The figure's shapes are signed distances laid out on a 256-pixel square and cut to the
 * badge's inner circle.
 */
#include "frontend/art/AvatarArt.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/Tint.h"

#include <array>
#include <cmath>

namespace vantor::art {

namespace {

enum class Hair { Short, Long, Bun, Spiky, Beard, Cap, Curly, Bob };

struct Look {
    Color badge;
    Color skin;
    Color hair;
    Color shirt;
    Hair style;
};

// A row's position is the avatar number, and its values follow the field order of Look. A new
// picture needs a row and a larger kAvatars together. As a local static the table is built once,
// even when several threads draw.
const std::array<Look, AvatarArt::kAvatars>& looks() {
    static const std::array<Look, AvatarArt::kAvatars> all = {{
        {Color::rgb(66, 133, 244), Color::rgb(246, 206, 170), Color::rgb(92, 56, 30), Color::rgb(240, 240, 244), Hair::Short},
        {Color::rgb(234, 84, 120), Color::rgb(240, 196, 156), Color::rgb(40, 28, 24), Color::rgb(255, 214, 90), Hair::Long},
        {Color::rgb(52, 168, 110), Color::rgb(198, 142, 104), Color::rgb(30, 22, 20), Color::rgb(250, 124, 72), Hair::Bun},
        {Color::rgb(250, 168, 40), Color::rgb(252, 220, 190), Color::rgb(236, 190, 70), Color::rgb(40, 96, 200), Hair::Spiky},
        {Color::rgb(130, 92, 210), Color::rgb(150, 100, 70), Color::rgb(44, 34, 30), Color::rgb(70, 200, 170), Hair::Beard},
        {Color::rgb(230, 70, 60), Color::rgb(236, 188, 150), Color::rgb(120, 72, 40), Color::rgb(36, 40, 52), Hair::Cap},
        {Color::rgb(30, 170, 190), Color::rgb(120, 80, 56), Color::rgb(24, 18, 16), Color::rgb(250, 200, 60), Hair::Curly},
        {Color::rgb(96, 110, 130), Color::rgb(250, 214, 184), Color::rgb(190, 60, 40), Color::rgb(230, 90, 140), Hair::Bob},
    }};
    return all;
}

constexpr float kC = AvatarArt::kSize / 2.0f;
constexpr float kPi = 3.14159265f;

// Zero on the outline and negative inside, but only an approximate distance elsewhere, because the
// normalised radius is scaled by the shorter half axis. For half axes 52 and 58, a point 70 below
// the centre gives (70 / 58 - 1) * 52 = 10.8, where the true distance is 12.
float ellipse(float x, float y, float cx, float cy, float ax, float ay) {
    return (length((x - cx) / ax, (y - cy) / ay) - 1) * std::min(ax, ay);
}

}  // namespace

void AvatarArt::draw(Canvas& canvas, int avatar) {
    // Out-of-range numbers are clamped: -1 draws picture 0 and 9 draws picture 7.
    const Look& look = looks()[static_cast<std::size_t>(std::clamp(avatar, 0, kAvatars - 1))];
    const float s = AvatarArt::kSize / 256.0f;  // the shapes are laid out on 256 pixels
    const Box all{0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
    // The figure stops at radius 117, where the white rim, 7 wide and drawn last, begins; the rim
    // ends at the badge's edge, 124.
    const float badge = 124 * s, inner = 117 * s;

    canvas.fillWith(all, [=](float x, float y) { return sdCircle(x, y, kC, kC, badge); },
                    [&](float x, float y) {
                        const float r = length(x - kC * 0.8f, y - kC * 0.7f) / (badge * 1.6f);
                        return mix(scaled(look.badge, 1.18f), scaled(look.badge, 0.78f), std::clamp(r, 0.0f, 1.0f));
                    });
    // Every part of the figure is cut by the inner circle of the badge.
    auto clipped = [&](auto&& sdf, Color c) {
        // The larger of two distances is the overlap of two shapes. The point is divided by s for
        // the layout and the distance multiplied back, so soft edges keep their width in canvas
        // pixels.
        canvas.fill(all, [&](float x, float y) { return std::max(sdf(x / s, y / s) * s, sdCircle(x, y, kC, kC, inner)); }, c);
    };
    const Color hair = look.hair, skin = look.skin, shade = scaled(look.skin, 0.86f);

    // Hair that falls behind the head.
    if (look.style == Hair::Long)
        clipped([](float x, float y) { return sdRoundedBox(x, y, 128, 150, 64, 74, 50); }, hair);
    if (look.style == Hair::Bob)
        clipped([](float x, float y) { return sdRoundedBox(x, y, 128, 128, 66, 54, 40); }, hair);
    if (look.style == Hair::Bun) clipped([](float x, float y) { return sdCircle(x, y, 128, 58, 24); }, hair);

    // Shoulders, neck and head.
    clipped([](float x, float y) { return sdRoundedBox(x, y, 128, 262, 92, 66, 60); }, look.shirt);
    // The neck spans y 166 to 214: it reaches under the head, which ends at 178, and over the
    // shirt, which starts at 196, so no gap shows.
    clipped([](float x, float y) { return sdRoundedBox(x, y, 128, 190, 19, 24, 8); }, shade);
    // The ears are centred on the head's left and right edges, x 76 and 180, and come first so
    // that the head hides their inner halves.
    clipped([](float x, float y) { return sdCircle(x, y, 76, 124, 11); }, shade);
    clipped([](float x, float y) { return sdCircle(x, y, 180, 124, 11); }, shade);
    clipped([](float x, float y) { return ellipse(x, y, 128, 120, 52, 58); }, skin);
    // A collar.
    clipped([](float x, float y) {
        static constexpr P2 v[] = {{104, 206}, {128, 232}, {152, 206}, {146, 200}, {128, 218}, {110, 200}};
        return sdPolygon(x, y, v);
    }, scaled(look.shirt, 0.8f));

    // Hair over the head.
    switch (look.style) {
        case Hair::Short:
        case Hair::Bun:
            // The larger of one distance and the negative of another cuts the second shape out of
            // the first. On the middle line the hair covers y 52 to 164 and the cut takes away 92
            // onward, leaving a fringe 40 pixels deep.
            clipped([](float x, float y) {
                return std::max(ellipse(x, y, 128, 108, 58, 56), -ellipse(x, y, 128, 138, 60, 46));
            }, hair);
            break;
        case Hair::Long:
        case Hair::Bob:
            clipped([](float x, float y) {
                const float cap = std::max(ellipse(x, y, 128, 104, 60, 54), y - 96);
                return std::min(cap, std::max(ellipse(x, y, 128, 100, 58, 46), y - 106));
            }, hair);
            break;
        case Hair::Spiky:
            clipped([](float x, float y) {
                static constexpr P2 v[] = {{70, 110}, {72, 62}, {88, 76}, {96, 44}, {112, 66}, {128, 36},
                                           {144, 66}, {160, 44}, {168, 76}, {184, 62}, {186, 110}, {150, 88},
                                           {128, 96}, {106, 88}};
                return sdPolygon(x, y, v);
            }, hair);
            break;
        case Hair::Beard:
            clipped([](float x, float y) {
                // The beard is the part of an ellipse below y 126, with an opening left for the
                // mouth that is drawn later.
                const float beard = std::max(ellipse(x, y, 128, 132, 54, 52), 126 - y);
                return std::max(beard, -ellipse(x, y, 128, 150, 20, 9));
            }, hair);
            clipped([](float x, float y) { return std::max(ellipse(x, y, 128, 88, 50, 26), y - 80); }, scaled(skin, 1.08f));
            break;
        case Hair::Cap:
            clipped([](float x, float y) { return std::max(ellipse(x, y, 128, 98, 58, 46), y - 92); }, Color::rgb(220, 50, 50));
            // The peak reaches from x 94 to 206, off centre to the right, and overlaps the crown's
            // straight lower edge at y 92.
            clipped([](float x, float y) { return sdRoundedBox(x, y, 150, 94, 56, 8, 8); }, Color::rgb(170, 30, 34));
            clipped([](float x, float y) { return sdCircle(x, y, 128, 52, 6); }, Color::rgb(170, 30, 34));
            clipped([](float x, float y) { return sdRoundedBox(x, y, 78, 114, 6, 14, 6); }, hair);
            clipped([](float x, float y) { return sdRoundedBox(x, y, 178, 114, 6, 14, 6); }, hair);
            break;
        case Hair::Curly:
            clipped([](float x, float y) {
                float d = std::max(ellipse(x, y, 128, 104, 58, 50), y - 100);
                for (int i = 0; i < 9; ++i) {
                    // Nine angles from pi to 2 pi: sine is not positive there and y grows
                    // downwards, so the curls run over the top, from (72, 108) through (128, 56)
                    // to (184, 108).
                    const float a = kPi + i * kPi / 8;
                    d = std::min(d, sdCircle(x, y, 128 + 56 * std::cos(a), 108 + 52 * std::sin(a), 17));
                }
                return d;
            }, hair);
            break;
    }

    // The face.
    const Color eye = Color::rgb(34, 30, 36);
    // The features come after the hair so that a fringe or beard cannot hide them.
    clipped([](float x, float y) { return sdCircle(x, y, 108, 124, 7); }, eye);
    clipped([](float x, float y) { return sdCircle(x, y, 148, 124, 7); }, eye);
    clipped([](float x, float y) { return sdCircle(x, y, 110, 121, 2.2f); }, Color::white());
    clipped([](float x, float y) { return sdCircle(x, y, 150, 121, 2.2f); }, Color::white());
    clipped([](float x, float y) { return sdSegment(x, y, 98, 106, 116, 104, 2.4f); }, scaled(hair, 0.9f));
    clipped([](float x, float y) { return sdSegment(x, y, 140, 104, 158, 106, 2.4f); }, scaled(hair, 0.9f));
    clipped([](float x, float y) { return sdCircle(x, y, 96, 146, 10); }, Color(1.0f, 0.45f, 0.45f, 0.22f));
    clipped([](float x, float y) { return sdCircle(x, y, 160, 146, 10); }, Color(1.0f, 0.45f, 0.45f, 0.22f));
    clipped([](float x, float y) { return sdArc(x, y, 128, 134, 20, 3, kPi / 2, 2.0f); }, Color::rgb(150, 50, 56));

    // A white rim finishes the badge.
    canvas.fill(all, [=](float x, float y) { return std::fabs(sdCircle(x, y, kC, kC, badge - 3.5f * s)) - 3.5f * s; },
                Color(1, 1, 1, 0.95f));
}

}  // namespace vantor::art
