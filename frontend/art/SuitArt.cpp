/*
 * Describes the four suit symbols as signed distances in a unit square and paints them in several
 * styles. distance picks the shape by suit number. draw and drawNeon turn a pixel into unit
 * coordinates, ask distance, and multiply the answer by the size so that it is in pixels again.
 * drawPicture lays down a tile first and then paints one suit, or four small ones, on it through
 * draw.
 */
#include "frontend/art/SuitArt.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/Tint.h"

#include <cmath>

namespace vantor::art {

namespace {

float heart(float x, float y) {
    // The y-up heart has its point at the origin and is 1.1 tall, 1.2 wide.
    constexpr float k = 1.12f;
    // Maps y = 0.5 to the point and y = -0.5 to the top of the lobes. The axes are stretched by
    // different factors, so no single divisor gives the true distance; k lies between the two as a
    // compromise.
    return sdHeartUp(x * 1.2f, (0.5f - y) * 1.1f) / k;
}

float diamond(float x, float y) {
    static constexpr P2 v[] = {{0, -0.5f}, {0.38f, 0}, {0, 0.5f}, {-0.38f, 0}};
    return sdPolygon(x, y, v);
}

float stem(float x, float y, float top) {
    // A foot that flares towards the bottom: a trapezoid with hollowed sides.
    const P2 v[] = {{-0.045f, top}, {0.045f, top}, {0.21f, 0.5f}, {-0.21f, 0.5f}};
    float d = sdPolygon(x, y, v);
    // The two cut-out circles hollow the sides: at y = 0.19 they reach in to 0.27 - 0.2 = 0.07
    // from the middle.
    d = std::max(d, -sdCircle(x, y, 0.27f, 0.19f, 0.2f));
    d = std::max(d, -sdCircle(x, y, -0.27f, 0.19f, 0.2f));
    return d;
}

float club(float x, float y) {
    float d = sdCircle(x, y, 0, -0.27f, 0.205f);
    d = std::min(d, sdCircle(x, y, -0.245f, 0.075f, 0.205f));
    d = std::min(d, sdCircle(x, y, 0.245f, 0.075f, 0.205f));
    d = std::min(d, sdCircle(x, y, 0, 0.0f, 0.155f));  // fills the notch between the lobes
    // The stem starts inside the filling circle, so no gap can show between them.
    return std::min(d, stem(x, y, -0.02f));
}

float spade(float x, float y) {
    // The heart upside down, lobes ending above the foot.
    constexpr float k = 1.47f;
    // The point lands at y = -0.5 and the lobes end near 1.1 / 1.47 - 0.5 = 0.25. Both axes share
    // k, so dividing by it restores unit distances exactly.
    const float body = sdHeartUp(x * k, (y + 0.5f) * k) / k;
    return std::min(body, stem(x, y, 0.05f));
}

}  // namespace

float SuitArt::distance(int suite, float x, float y) {
    switch (suite) {
        case 1: return heart(x, y);
        case 2: return diamond(x, y);
        case 3: return club(x, y);
        default: return spade(x, y);
    }
}

void SuitArt::draw(Canvas& canvas, int suite, float cx, float cy, float size, Color c, bool flipped) {
    // Flipping negates both axes, which is a half turn about the centre. With size 100, a pixel 25
    // to the right of cx is looked up at x = 0.25, and a distance of -0.1 comes back as -10
    // pixels. size must not be zero.
    const float inv = 1.0f / size, flip = flipped ? -1.0f : 1.0f;
    canvas.fill(Box::around(cx, cy, size * 0.55f + 1, size * 0.55f + 1),
                [=](float x, float y) { return distance(suite, (x - cx) * inv * flip, (y - cy) * inv * flip) * size; },
                c);
}

void SuitArt::drawNeon(Canvas& canvas, int suite, float cx, float cy, float size, Color c, bool flipped) {
    const float inv = 1.0f / size, flip = flipped ? -1.0f : 1.0f;
    const float halfLine = std::max(1.2f, size * 0.035f), spread = size * 0.09f;
    const Color hot = mix(c, Color::white(), 0.45f);
    auto shape = [=](float x, float y) { return distance(suite, (x - cx) * inv * flip, (y - cy) * inv * flip) * size; };
    // The glow is cut off at four spreads, where it has faded to about 0.6 * exp(-3.6) = 0.016, so
    // the edge of the painted area does not show. The box must grow with the same reach.
    canvas.shadeNear(Box::around(cx, cy, size * 0.55f + spread * 4, size * 0.55f + spread * 4), shape, spread * 4,
                     [=](float x, float y) {
        const float d = distance(suite, (x - cx) * inv * flip, (y - cy) * inv * flip) * size;
        const float core = coverage(std::fabs(d) - halfLine);
        const float outside = std::max(std::fabs(d) - halfLine, 0.0f);
        const float glow = 0.6f * std::exp(-outside / spread);
        const float inner = d < 0 ? 0.14f : 0.0f;  // a faint fill, as if lit from the tube
        Color out = mix(c, hot, core);
        // Taking the strongest part instead of the sum keeps the alpha from passing 1 where line,
        // glow and fill overlap.
        out.a = std::max({core, glow, inner});
        return out;
    });
}

const std::array<Color, 4>& SuitArt::pictureColors() {
    static const std::array<Color, 4> colors = {Color::rgb(214, 32, 40), Color::rgb(28, 96, 214),
                                                Color::rgb(24, 140, 62), Color::rgb(26, 26, 30)};
    return colors;
}

void SuitArt::drawPicture(Canvas& canvas, int suite) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const float s = std::min(w, h);
    const float cx = w / 2, cy = h / 2;
    // A soft shadow under a light tile, so the picture stands out on the felt
    // and on the dark panel alike.
    const float half = s * 0.44f, radius = s * 0.16f;
    canvas.shade(Box::around(cx, cy + s * 0.03f, half + s * 0.06f, half + s * 0.06f), [=](float x, float y) {
        const float d = sdRoundedBox(x, y, cx, cy + s * 0.03f, half, half, radius);
        return Color(0, 0, 0, 0.35f * std::clamp(1.0f - d / (s * 0.05f), 0.0f, 1.0f));
    });
    canvas.fillWith(
        Box::around(cx, cy, half + 1, half + 1),
        [=](float x, float y) { return sdRoundedBox(x, y, cx, cy, half, half, radius); },
        [=](float, float y) { return mix(Color::rgb(255, 255, 255), Color::rgb(226, 230, 236), (y - (cy - half)) / (2 * half)); });
    canvas.strokeRoundedRect(cx - half, cy - half, 2 * half, 2 * half, radius, std::max(1.5f, s * 0.018f),
                             Color::rgb(170, 176, 188));
    const auto& colors = pictureColors();
    // Any number outside 1 to 4 gets the automatic picture, unlike in distance, where it counts as
    // a spade.
    if (suite >= 1 && suite <= 4) {
        draw(canvas, suite, cx, cy, s * 0.56f, colors[static_cast<std::size_t>(suite - 1)]);
        return;
    }
    // Automatic: the four suits in a ring, with an arrow turning around them.
    const float ring = s * 0.29f, arrowHalf = std::max(1.5f, s * 0.022f);
    const Color arrow = Color::rgb(90, 98, 112);
    const float pi = 3.14159265f;
    // Angles run clockwise because y points down, so the gap of 0.75 radians sits a little to the
    // left of the top. The arc itself is centred opposite the gap.
    const float gapCentre = -pi / 2 - 0.5f, spread = 2 * pi - 0.75f;
    canvas.fill(Box::around(cx, cy, ring + arrowHalf + 2, ring + arrowHalf + 2),
                [=](float x, float y) { return sdArc(x, y, cx, cy, ring, arrowHalf, gapCentre + pi, spread); }, arrow);
    // Arrow head at the clockwise end of the arc, pointing along it.
    const float endAngle = gapCentre + pi + spread / 2;
    const float ex = cx + ring * std::cos(endAngle), ey = cy + ring * std::sin(endAngle);
    const float tx = -std::sin(endAngle), ty = std::cos(endAngle);  // clockwise tangent
    const float nx = std::cos(endAngle), ny = std::sin(endAngle);
    const float head = s * 0.075f;
    // The tip reaches 1.3 heads along the tangent into the gap. For s = 100 that is 9.75 pixels of
    // a gap about 21.75 long, so it stays clear of the arc's other end.
    const P2 tri[] = {{ex + tx * head * 1.3f, ey + ty * head * 1.3f},
                      {ex + nx * head - tx * head * 0.3f, ey + ny * head - ty * head * 0.3f},
                      {ex - nx * head - tx * head * 0.3f, ey - ny * head - ty * head * 0.3f}};
    canvas.fill(Box::around(ex, ey, head * 2, head * 2), [&](float x, float y) { return sdPolygon(x, y, tri); }, arrow);
    const float off = s * 0.11f, mini = s * 0.17f;
    draw(canvas, 1, cx - off, cy - off, mini, colors[0]);
    draw(canvas, 2, cx + off, cy - off, mini, colors[1]);
    draw(canvas, 3, cx - off, cy + off, mini, colors[2]);
    draw(canvas, 4, cx + off, cy + off, mini, colors[3]);
}

}  // namespace vantor::art
