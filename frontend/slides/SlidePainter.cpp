/*
 * Paints the building blocks of a slide onto one canvas: background and title, text, cards,
 * arrows, marks and coins. Many shapes are given as signed distances, negative inside, which are
 * either filled directly or turned into fading shadows and glows. Text and card pictures come from
 * the shared SlideResources, and paragraph, notes, badge and pill all build on text(). Later calls
 * paint over earlier ones, so frame, which covers the whole canvas, has to come before the rest of
 * a slide.
 */
#include "frontend/slides/SlidePainter.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/SuitArt.h"
#include "frontend/art/Tint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor::slides {

namespace {

using art::Box;

constexpr float kBand = 72;

// Straight-alpha bilinear sample of a canvas at a point in its pixels.
Color sample(const art::Canvas& src, float u, float v) {
    // Pixel centres lie at half coordinates. A u of 3.0 becomes 2.5, so pixels 2 and 3 each get
    // half the weight.
    u -= 0.5f;
    v -= 0.5f;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    Color sum(0, 0, 0, 0);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int x = x0 + i, y = y0 + j;
            // Neighbours outside the picture add nothing, as if they were transparent, so the edge
            // of a turned card fades out smoothly.
            if (x < 0 || y < 0 || x >= src.width() || y >= src.height()) continue;
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const Color p = src.at(x, y);
            // Colours are weighted by alpha so that the hidden colour of transparent pixels does
            // not bleed into the edge; the division at the end undoes the weighting.
            sum.r += p.r * p.a * w;
            sum.g += p.g * p.a * w;
            sum.b += p.b * p.a * w;
            sum.a += p.a * w;
        }
    if (sum.a <= 1e-4f) return Color(0, 0, 0, 0);
    return Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a);
}

}  // namespace

SlidePainter::SlidePainter(art::Canvas& canvas, SlideResources& resources) : canvas_(canvas), res_(resources) {}

void SlidePainter::frame(const std::string& title, int page, int pages) {
    const float w = width(), h = height();
    // Felt lit from the middle, darker towards the rim, like the table.
    const Color centre = Color::rgb(34, 118, 70), rim = Color::rgb(10, 52, 32);
    // t is the squared distance from a point a little below the middle, scaled by the slide's
    // size. On 1000 x 560 the left edge at that height gives about 0.65, while the top corners
    // pass 1 and are clamped to the full rim colour.
    canvas_.shade(Box{0, 0, w, h}, [=](float x, float y) {
        const float dx = (x - w * 0.5f) / (w * 0.62f), dy = (y - h * 0.55f) / (h * 0.75f);
        const float t = std::clamp(dx * dx + dy * dy, 0.0f, 1.0f);
        // A faint weave so large areas do not look flat.
        const float weave = 0.012f * std::sin(x * 1.7f) * std::sin(y * 1.9f);
        Color c = art::mix(centre, rim, t);
        c.r += weave;
        c.g += weave;
        c.b += weave;
        return c;
    });
    // Title band with a thin gold rule under it.
    canvas_.shade(Box{0, 0, w, kBand}, [](float, float y) { return Color(0, 0, 0, 0.42f - 0.1f * y / kBand); });
    canvas_.fill(Box{0, kBand - 1, w, kBand + 2}, [=](float, float y) { return std::fabs(y - kBand) - 1.0f; },
                 art::withAlpha(kGold, 0.8f));
    text(title, 32, 14, 34, kInk, Align::Left, art::ArtFont::SansBold);
    // A pages value of 0 or less leaves the counter out.
    if (pages > 0) {
        const std::string counter = std::to_string(page) + " / " + std::to_string(pages);
        text(counter, w - 32, 22, 24, kGold, Align::Right, art::ArtFont::SansBold);
    }
}

// Returns the drawn width in pixels, 0 when there is nothing to draw. x is the left edge, the
// middle or the right edge of the line depending on align; y is the top in every case.
float SlidePainter::text(const std::string& s, float x, float y, int size, Color c, Align align, art::ArtFont font) {
    const art::Mask& m = res_.line(font, size, s);
    if (m.empty()) return 0;
    const float mw = static_cast<float>(m.width()), mh = static_cast<float>(m.height());
    float left = x;
    if (align == Align::Center) left = x - mw / 2;
    if (align == Align::Right) left = x - mw;
    // Whole pixels keep the glyphs as crisp as SDL_ttf made them.
    left = std::round(left);
    y = std::round(y);
    // drawMask is given the centre, so half the size goes back on after rounding. The rounding is
    // done on the corner because half of an odd width would put the glyphs between pixels.
    canvas_.drawMask(m, left + mw / 2, y + mh / 2, 1, 1, 0, c);
    return mw;
}

// Wraps s to w and returns the y below the last line, so that calls can be stacked. The anchor
// moves to the middle or right edge of the column because text() aligns around the x it is given.
float SlidePainter::paragraph(const std::string& s, float x, float y, float w, int size, Color c, Align align,
                              art::ArtFont font, float lineGap) {
    const float skip = static_cast<float>(res_.lineSkip(font, size)) * lineGap;
    float anchor = x;
    if (align == Align::Center) anchor = x + w / 2;
    if (align == Align::Right) anchor = x + w;
    for (const std::string& line : res_.wrap(font, size, s, w)) {
        text(line, anchor, y, size, c, align, font);
        y += skip;
    }
    return y;
}

// Stacks paragraphs on a panel that grows upwards from bottom, and returns the panel's top so the
// caller knows what room is left. The height is measured first because the panel must be painted
// before its text.
float SlidePainter::notes(const std::vector<Para>& paras, float x, float bottom, float w, Align align) {
    constexpr float kPadX = 20, kPadY = 14, kGap = 8;
    float h = 2 * kPadY;
    for (std::size_t i = 0; i < paras.size(); ++i) {
        const Para& para = paras[i];
        // Must wrap at the same width as the paragraph call below, or the panel would not fit its
        // text. Two one-line paragraphs with a line height of 30 give 28 + 30 + 30 + 8 = 96.
        const auto lines = res_.wrap(para.font, para.size, para.text, w - 2 * kPadX).size();
        h += static_cast<float>(lines) * lineHeight(para.size, para.font) + (i > 0 ? kGap : 0);
    }
    const float top = bottom - h;
    panel(x, top, w, h);
    float y = top + kPadY;
    for (const Para& para : paras)
        y = paragraph(para.text, x + kPadX, y, w - 2 * kPadX, para.size, para.color, align, para.font) + kGap;
    return top;
}

float SlidePainter::textWidth(const std::string& s, int size, art::ArtFont font) {
    return static_cast<float>(res_.textWidth(font, size, s));
}

float SlidePainter::lineHeight(int size, art::ArtFont font) { return static_cast<float>(res_.lineSkip(font, size)); }

// The shape sits 3 pixels lower than the object and fades over 6 pixels outside its edge: 3 pixels
// out, the alpha is 0.38 * 0.5 = 0.19. The object itself has to be drawn afterwards to cover the
// dark middle.
void SlidePainter::shadow(float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2 + 3, soft = 6;
    canvas_.shadeNear(Box{x - soft - 2, y - soft, x + w + soft + 2, y + h + soft + 6},
                      [=](float px, float py) { return art::sdRoundedBox(px, py, cx, cy, w / 2, h / 2, radius); }, soft,
                      [=](float px, float py) {
                          const float d = art::sdRoundedBox(px, py, cx, cy, w / 2, h / 2, radius);
                          return Color(0, 0, 0, 0.38f * std::clamp(1.0f - d / soft, 0.0f, 1.0f));
                      });
}

void SlidePainter::card(CardValue c, float x, float y, float w) {
    const art::Canvas& face = res_.face(c);
    shadow(x, y, w, cardHeight(w), w * 0.08f);
    canvas_.drawCanvas(face, std::round(x), std::round(y), w / static_cast<float>(face.width()));
}

void SlidePainter::back(float x, float y, float w) {
    const art::Canvas& b = res_.back();
    shadow(x, y, w, cardHeight(w), w * 0.08f);
    canvas_.drawCanvas(b, std::round(x), std::round(y), w / static_cast<float>(b.width()));
}

void SlidePainter::cardTurned(CardValue c, float cx, float cy, float w, float radians) {
    const art::Canvas& face = res_.face(c);
    const float s = w / static_cast<float>(face.width());
    const float hw = w / 2, hh = cardHeight(w) / 2;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // Half extents of the upright box around the turned card. Unturned they are hw and hh, at a
    // quarter turn they swap; the extra 8 leaves room for the 6 pixel fade of the shadow.
    const float ext = std::fabs(cs) * hw + std::fabs(sn) * hh + 8, eyt = std::fabs(sn) * hw + std::fabs(cs) * hh + 8;
    // The shadow first, turned with the card.
    canvas_.shade(Box::around(cx, cy + 3, ext, eyt), [=](float x, float y) {
        const float dx = x - cx, dy = y - cy - 3;
        const float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
        const float d = art::sdRoundedBox(u, v, 0, 0, hw, hh, w * 0.08f);
        return Color(0, 0, 0, 0.38f * std::clamp(1.0f - d / 6, 0.0f, 1.0f));
    });
    canvas_.shade(Box::around(cx, cy, ext, eyt), [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // Turns the canvas point back by the same angle and scales it into face pixels, so each
        // target pixel looks up its source and the turned card gets no holes.
        const float u = (dx * cs + dy * sn) / s + face.width() / 2.0f;
        const float v = (-dx * sn + dy * cs) / s + face.height() / 2.0f;
        return sample(face, u, v);
    });
}

void SlidePainter::glow(float x, float y, float w, Color c) {
    const float h = cardHeight(w), r = w * 0.1f, reach = 10;
    const float cx = x + w / 2, cy = y + h / 2;
    // The outline is 3 pixels larger than the card on each side, so d = -3 is the card's straight
    // edge and anything further in stays clear.
    auto shape = [=](float px, float py) { return art::sdRoundedBox(px, py, cx, cy, w / 2 + 3, h / 2 + 3, r); };
    canvas_.shadeNear(Box{x - reach - 4, y - reach - 4, x + w + reach + 4, y + h + reach + 4}, shape, reach,
                      [=](float px, float py) {
                          const float d = shape(px, py);
                          if (d < -3) return Color(0, 0, 0, 0);
                          // A solid ring just outside the card, fading outwards.
                          const float ring = art::coverage(std::fabs(d + 0.5f) - 2.0f);
                          // The halo falls from 0.55 at the outline to 0 at reach, so 5 pixels out
                          // it is 0.275. Taking the larger of ring and halo keeps them from adding
                          // up where they meet.
                          const float halo = d > 0 ? 0.55f * std::clamp(1.0f - d / reach, 0.0f, 1.0f) : 0.0f;
                          return art::withAlpha(c, std::max(ring, halo));
                      });
}

void SlidePainter::dim(float x, float y, float w) {
    canvas_.fillRoundedRect(x, y, w, cardHeight(w), w * 0.08f, Color(0.05f, 0.08f, 0.06f, 0.58f));
}

void SlidePainter::panel(float x, float y, float w, float h, Color fill, float radius) {
    canvas_.fillRoundedRect(x, y, w, h, radius, fill);
    canvas_.strokeRoundedRect(x, y, w, h, radius, 1.5f, Color(1, 1, 1, 0.14f));
}

void SlidePainter::arrow(float x0, float y0, float x1, float y1, Color c, float lineWidth) {
    // The lower limit on the length avoids a division by zero when both ends coincide.
    const float dx = x1 - x0, dy = y1 - y0, len = std::max(art::length(dx, dy), 1e-3f);
    const float ux = dx / len, uy = dy / len;
    const float head = lineWidth * 3.2f;
    const float bx = x1 - ux * head, by = y1 - uy * head;
    // The shaft runs 1.5 pixels into the head so that no seam shows between them. With lineWidth 5
    // the head is 16 long and reaches about 9.9 to either side.
    canvas_.line(x0, y0, bx + ux * 1.5f, by + uy * 1.5f, lineWidth, c);
    const art::P2 tri[] = {{x1, y1}, {bx - uy * head * 0.62f, by + ux * head * 0.62f}, {bx + uy * head * 0.62f, by - ux * head * 0.62f}};
    canvas_.fill(Box{std::min({tri[0].x, tri[1].x, tri[2].x}) - 2, std::min({tri[0].y, tri[1].y, tri[2].y}) - 2,
                     std::max({tri[0].x, tri[1].x, tri[2].x}) + 2, std::max({tri[0].y, tri[1].y, tri[2].y}) + 2},
                 [&](float px, float py) { return art::sdPolygon(px, py, tri); }, c);
}

void SlidePainter::curvedArrow(float x0, float y0, float cx, float cy, float x1, float y1, Color c, float lineWidth) {
    // Short straight pieces along the curve, the last one carrying the head.
    constexpr int kPieces = 24;
    // Quadratic Bezier curve: (cx, cy) pulls the line towards itself but is not generally on it.
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25.
    auto at = [&](float t) {
        const float a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, d = t * t;
        return art::P2{a * x0 + b * cx + d * x1, a * y0 + b * cy + d * y1};
    };
    const float headLen = lineWidth * 3.2f;
    float tailT = 1;
    // Stop the line where the head begins.
    for (int i = kPieces; i > 0; --i) {
        const art::P2 p = at(static_cast<float>(i) / kPieces);
        if (art::length(p.x - x1, p.y - y1) >= headLen) {
            tailT = static_cast<float>(i) / kPieces;
            break;
        }
    }
    art::P2 prev = at(0);
    for (int i = 1; i <= kPieces; ++i) {
        // The shortened curve is again cut into kPieces. If the search stopped at step 20, t runs
        // up to 20/24 and arrow covers the rest in a straight line.
        const float t = tailT * static_cast<float>(i) / kPieces;
        const art::P2 p = at(t);
        canvas_.line(prev.x, prev.y, p.x, p.y, lineWidth, c);
        prev = p;
    }
    arrow(prev.x, prev.y, x1, y1, c, lineWidth);
}

void SlidePainter::badge(const std::string& s, float cx, float cy, float radius, Color fill, Color ink, int size) {
    canvas_.fillCircle(cx, cy + 2, radius, Color(0, 0, 0, 0.3f));
    canvas_.fillCircle(cx, cy, radius, fill);
    // text() takes the top of the line, so half the line height is subtracted to centre it on cy.
    const float lh = lineHeight(size, art::ArtFont::SansBold);
    text(s, cx, cy - lh / 2, size, ink, Align::Center, art::ArtFont::SansBold);
}

void SlidePainter::pill(const std::string& s, float cx, float cy, int size, Color fill, Color ink, art::ArtFont font) {
    // The padding grows with the text: size 20 adds 22 to the width and 7 to the height. A corner
    // radius of h / 2 makes the ends round.
    const float w = textWidth(s, size, font) + size * 1.1f, h = lineHeight(size, font) + size * 0.35f;
    canvas_.fillRoundedRect(cx - w / 2, cy - h / 2 + 2, w, h, h / 2, Color(0, 0, 0, 0.3f));
    canvas_.fillRoundedRect(cx - w / 2, cy - h / 2, w, h, h / 2, fill);
    text(s, cx, cy - lineHeight(size, font) / 2, size, ink, Align::Center, font);
}

void SlidePainter::check(float cx, float cy, float size, Color c) {
    const float w = size * 0.16f;
    canvas_.line(cx - size * 0.36f, cy, cx - size * 0.1f, cy + size * 0.28f, w, c);
    canvas_.line(cx - size * 0.1f, cy + size * 0.28f, cx + size * 0.4f, cy - size * 0.32f, w, c);
}

void SlidePainter::cross(float cx, float cy, float size, Color c) {
    const float w = size * 0.16f, e = size * 0.32f;
    canvas_.line(cx - e, cy - e, cx + e, cy + e, w, c);
    canvas_.line(cx - e, cy + e, cx + e, cy - e, w, c);
}

void SlidePainter::suit(int suite, float cx, float cy, float size) {
    const auto& colors = art::SuitArt::pictureColors();
    // Suites count from 1 and the colour table from 0; the clamp keeps the index within 0 to 3.
    const Color c = colors[static_cast<std::size_t>(std::clamp(suite, 1, 4) - 1)];
    art::SuitArt::draw(canvas_, suite, cx, cy, size, c);
}

void SlidePainter::suitTile(int suite, float cx, float cy, float size) {
    // Drawn at twice the wanted size and scaled down for smoother edges: size 30 gives a 60 pixel
    // tile at scale 0.5. The minimum of 8 keeps the tile from being empty at tiny sizes.
    const int px = std::max(8, static_cast<int>(size * 2));
    art::Canvas tile(px, px);
    art::SuitArt::drawPicture(tile, suite);
    canvas_.drawCanvas(tile, std::round(cx - size / 2), std::round(cy - size / 2), size / static_cast<float>(px));
}

void SlidePainter::coin(float cx, float cy, float r) {
    canvas_.fillCircle(cx, cy + 2, r, Color(0, 0, 0, 0.3f));
    const Color rim = Color::rgb(196, 136, 30), face = Color::rgb(255, 206, 74), shine = Color::rgb(255, 236, 150);
    canvas_.fillCircle(cx, cy, r, rim);
    // The face fills 0.8 of the radius, leaving the rim visible around it, and shades from shine
    // at the top to face at the bottom.
    canvas_.fillWith(Box::around(cx, cy, r, r), [=](float x, float y) { return art::sdCircle(x, y, cx, cy, r * 0.8f); },
                     [=](float, float y) { return art::mix(shine, face, std::clamp((y - cy + r) / (2 * r), 0.0f, 1.0f)); });
    // An engraved ring between 0.5 and 0.62 of the radius, from the distance to a circle at 0.56 r
    // less half the ring's thickness.
    canvas_.fill(Box::around(cx, cy, r, r),
                 [=](float x, float y) { return std::fabs(art::sdCircle(x, y, cx, cy, r * 0.56f)) - r * 0.06f; },
                 art::withAlpha(rim, 0.7f));
}

void SlidePainter::picture(const art::Canvas& src, float cx, float cy, float size) {
    // Fits the longer side to size and keeps the proportions: a 400 x 200 source at size 100 is
    // scaled by 0.25 to 100 x 50, centred on the point.
    const float s = size / static_cast<float>(std::max(src.width(), src.height()));
    canvas_.drawCanvas(src, std::round(cx - src.width() * s / 2), std::round(cy - src.height() * s / 2), s);
}

}  // namespace vantor::slides
