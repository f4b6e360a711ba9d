/*
 * Paints playing-card faces onto a Canvas in two layers, paper first and then ink. Each drawPaper
 * or drawInk call builds a short-lived FacePainter, which carries the style, the card and the ink
 * colour, and the style's Paper value picks the branch that draws each part. Shapes are signed
 * distance functions in pixels, negative inside, which the canvas turns into coverage. Everything
 * is blended over what is already there, so the order of calls is the order of layers, and ink
 * drawn before the paper would be covered by it.
 */
#include "frontend/art/FaceArt.h"

#include "frontend/art/Noise.h"
#include "frontend/art/NoiseField.h"
#include "frontend/art/Sdf.h"
#include "frontend/art/SuitArt.h"
#include "frontend/art/Tint.h"

#include <array>
#include <cmath>

namespace vantor::art {

namespace {

// The canvas size as floats, so that divisions such as kW / 2 and y / kH in the painters are not
// integer divisions.
constexpr float kW = FaceArt::kWidth;
constexpr float kH = FaceArt::kHeight;
constexpr float kRadius = 12;  // card corner, at 2x
constexpr float kPi = 3.14159265f;

// Layout at 2x: the corner index, the pip grid and the court frame.
constexpr float kIndexX = 21, kIndexY = 28, kIndexH = 30, kIndexMaxW = 32;
constexpr float kIndexSuitY = 61, kIndexSuit = 22;
constexpr float kPip = 28;
constexpr float kPipLeft = 52, kPipRight = 108, kPipTop = 52, kPipBottom = 180;
constexpr int kIndexFontPx = 42, kCourtFontPx = 76;

// The table is built on the first call and lives until the program ends, so references into it can
// be kept. The position in the array is the set number. The initialisers follow the field order of
// FaceStyle, and a set that leaves out the last value gets innerLine 0.
const std::array<FaceStyle, FaceArt::kSets>& styles() {
    static const std::array<FaceStyle, FaceArt::kSets> all = [] {
        std::array<FaceStyle, FaceArt::kSets> s{};
        s[0] = {"classic", Paper::Gradient, Color::rgb(255, 255, 255), Color::rgb(238, 238, 232),
                Color::rgb(178, 178, 178), 2, SuitArt::pictureColors(), Color::rgb(204, 152, 36), ArtFont::SerifBold};
        s[1] = {"midnight", Paper::Gradient, Color::rgb(48, 54, 70), Color::rgb(24, 27, 36),
                Color::rgb(104, 116, 142), 2,
                {Color::rgb(255, 94, 110), Color::rgb(255, 186, 52), Color::rgb(96, 222, 132),
                 Color::rgb(214, 224, 244)},
                Color::rgb(255, 206, 96), ArtFont::SansBold, 1.2f};
        s[2] = {"pastel", Paper::Tinted, Color::rgb(255, 251, 245), Color::rgb(253, 234, 240),
                Color::rgb(238, 176, 196), 3,
                {Color::rgb(234, 92, 122), Color::rgb(118, 104, 222), Color::rgb(30, 166, 140),
                 Color::rgb(72, 86, 124)},
                Color::rgb(244, 168, 88), ArtFont::SansBold, 1.6f};
        s[3] = {"bold", Paper::SuitColor, Color::white(), Color::white(), Color::white(), 2,
                {Color::rgb(228, 50, 56), Color::rgb(246, 140, 18), Color::rgb(18, 158, 88),
                 Color::rgb(36, 100, 226)},
                Color::rgb(255, 255, 255), ArtFont::SansBold};
        s[4] = {"parchment", Paper::Parchment, Color::rgb(246, 232, 198), Color::rgb(228, 206, 160),
                Color::rgb(118, 78, 38), 2,
                {Color::rgb(152, 28, 30), Color::rgb(30, 62, 124), Color::rgb(38, 98, 42), Color::rgb(44, 30, 18)},
                Color::rgb(164, 114, 36), ArtFont::SerifBold};
        s[5] = {"neon", Paper::Neon, Color::rgb(18, 16, 34), Color::rgb(6, 6, 14), Color::rgb(0, 0, 0), 0,
                {Color::rgb(255, 64, 214), Color::rgb(255, 226, 58), Color::rgb(64, 255, 146),
                 Color::rgb(64, 214, 255)},
                Color::rgb(255, 255, 255), ArtFont::MonoBold};
        return s;
    }();
    return all;
}

// Signed distance to the card's outline. The card fills the whole canvas, so only the pixels
// beyond the four rounded corners lie outside it.
float cardShape(float x, float y) { return sdRoundedBox(x, y, kW / 2, kH / 2, kW / 2, kH / 2, kRadius); }

// The drawing of one face: the style, the card and where its ink goes.
struct FacePainter {
    // Canvas and style are held by reference and must outlive the painter.
    Canvas& canvas;
    const FaceStyle& style;
    CardValue card;
    TextRasterizer* text;  // none while only the paper is drawn
    Color ink;

    // On suit-coloured cards the ink is white, because the suit's own colour is already the
    // background. Elsewhere it is entry suite - 1 of the style, with the suit clamped first: suit
    // 0 reads entry 0 and suit 9 reads entry 3.
    FacePainter(Canvas& c, const FaceStyle& s, CardValue v, TextRasterizer* t)
        : canvas(c), style(s), card(v), text(t),
          ink(s.paper == Paper::SuitColor ? Color::white() : s.ink[static_cast<std::size_t>(std::clamp(v.suite, 1, 4) - 1)]) {}

    // The suit's real colour even where ink is white, for tinting paper, glows and cut-out
    // symbols.
    Color suitColor() const { return style.ink[static_cast<std::size_t>(std::clamp(card.suite, 1, 4) - 1)]; }

    void paper() {
        const Box all{0, 0, kW, kH};
        switch (style.paper) {
            case Paper::Gradient:
                canvas.fillWith(all, cardShape, [&](float, float y) { return mix(style.paperTop, style.paperBottom, y / kH); });
                canvas.strokeRoundedRect(0, 0, kW, kH, kRadius, style.borderWidth, style.border);
                // The test matters because a line of width 0 would not vanish: its distance is 0
                // on the centre line, where coverage still gives 0.5.
                if (style.innerLine > 0) frameLine(5.5f, style.innerLine, withAlpha(style.border, 0.75f));
                break;
            case Paper::Tinted: {
                // Each suit on its own pale colour: sugared almond shades.
                const Color top = mix(style.paperTop, suitColor(), 0.10f), bottom = mix(style.paperBottom, suitColor(), 0.2f);
                canvas.fillWith(all, cardShape, [&](float, float y) { return mix(top, bottom, y / kH); });
                const Color edge = mix(suitColor(), Color::white(), 0.45f);
                canvas.strokeRoundedRect(0, 0, kW, kH, kRadius, style.borderWidth, edge);
                frameLine(5.5f, style.innerLine, withAlpha(edge, 0.8f));
                break;
            }
            case Paper::Parchment: {
                // The seed depends on the suit alone (suit 1 gives 38, suit 2 gives 69), so a
                // suit's parchment comes out the same each time it is drawn.
                const auto seed = static_cast<std::uint32_t>(card.suite * 31 + 7);
                const NoiseField clouds(FaceArt::kWidth, FaceArt::kHeight, 4, 1.0f / 26, seed, 3);
                canvas.fillWith(all, cardShape, [&](float x, float y) {
                    Color c = mix(style.paperTop, style.paperBottom, y / kH);
                    const float cloud = clouds.at(x, y);
                    const float fibre = Noise::value(x / 1.6f, y / 11, seed + 7);
                    // Hashing the whole-number pixel position gives isolated single-pixel specks,
                    // darkened to 0.8.
                    const float speck = Noise::hash(static_cast<int>(x), static_cast<int>(y), seed + 3) > 0.992f ? 0.8f : 1;
                    const float inside = -cardShape(x, y);
                    // Darkens the outer 24 pixels along a quadratic curve: the factor is 0.76 at
                    // the rim, 0.94 at 12 pixels in and 1 from 24 pixels on.
                    const float edge = 1 - 0.24f * std::pow(1 - std::clamp(inside / 24, 0.0f, 1.0f), 2.0f);
                    return scaled(c, (0.9f + 0.14f * cloud) * (0.97f + 0.05f * fibre) * speck * edge);
                });
                canvas.strokeRoundedRect(0, 0, kW, kH, kRadius, 2, style.border);
                const Color line = withAlpha(style.border, 0.85f);
                frameLine(6, 1.8f, line);
                frameLine(9.5f, 1.0f, line);
                break;
            }
            case Paper::SuitColor: {
                const Color base = suitColor();
                canvas.fillWith(all, cardShape, [&](float x, float y) {
                    // A soft diagonal sheen keeps the flat colour from looking dead.
                    const float t = (x + y) / (kW + kH);
                    // The brightness falls from 1.12 at the top-left corner, where t is 0, to 0.90
                    // at the bottom-right, where t is 1.
                    return scaled(base, 1.12f - 0.22f * t);
                });
                canvas.strokeRoundedRect(0, 0, kW, kH, kRadius, 2, scaled(base, 0.6f));
                // Drawn as a plain stroke and not through frameLine, so this line runs on unbroken
                // past the corner indices.
                canvas.strokeRoundedRect(6, 6, kW - 12, kH - 12, 8, 1.6f, Color(1, 1, 1, 0.5f));
                break;
            }
            case Paper::Neon: {
                const Color glowColor = suitColor();
                canvas.fillWith(all, cardShape, [&](float x, float y) {
                    Color c = mix(style.paperTop, style.paperBottom, y / kH);
                    // Measured in half card heights, so r is 1 at the top and bottom edges but
                    // about 1.21 in the corners. The max below stops the mix from going negative
                    // there.
                    const float r = length(x - kW / 2, y - kH / 2) / (kH / 2);
                    return mix(c, glowColor, 0.10f * std::max(0.0f, 1 - r));
                });
                // A tube along the edge.
                const float cx = kW / 2, cy = kH / 2;
                // Unsigned distance to the tube's centre line, 6 pixels inside the card, so the
                // glow spreads to both sides.
                auto tube = [&](float x, float y) { return std::fabs(sdRoundedBox(x, y, cx, cy, kW / 2 - 6, kH / 2 - 6, 8)); };
                // At 24 pixels the glow's alpha has dropped below 0.001, so the tiles skipped
                // beyond that reach would show nothing.
                canvas.shadeNear(all, tube, 24, [&](float x, float y) {
                    // shadeNear knows only the tube's shape, so without this test the glow would
                    // spill into the corners outside the card.
                    if (cardShape(x, y) > 0) return Color(0, 0, 0, 0);
                    const float d = tube(x, y);
                    // The solid tube is about 2.2 pixels wide: coverage is full up to d = 0.6 and
                    // gone at d = 1.6.
                    const float core = coverage(d - 1.1f);
                    Color out = mix(glowColor, Color::white(), 0.35f * core);
                    // Taking the larger of core and glow, not their sum, keeps alpha within 1. The
                    // glow starts at 0.45 on the tube's edge and falls to about 0.17 another 3.5
                    // pixels out.
                    out.a = std::max(core, 0.45f * std::exp(-std::max(d - 1.1f, 0.0f) / 3.5f));
                    return out;
                });
                break;
            }
        }
    }

    // A printed line inset into the card, broken where the corner indices sit.
    void frameLine(float inset, float width, Color c) {
        // The radius shrinks with the inset to keep the line parallel to the card's corner: 5.5
        // gives 6.5. The floor of 3 takes over for an inset of 9.5, which would leave 2.5.
        const float hw = kW / 2 - inset, hh = kH / 2 - inset, r = std::max(kRadius - inset, 3.0f);
        canvas.fill(Box{0, 0, kW, kH}, [&](float x, float y) {
            const float line = std::fabs(sdRoundedBox(x, y, kW / 2, kH / 2, hw, hh, r)) - width / 2;
            // The first zone spans x 4 to 38 and y 7 to 77, enough for the corner's rank and suit;
            // the second is its mirror image through the card's centre. Moving the index layout
            // means moving these boxes too.
            const float index = std::min(sdRoundedBox(x, y, kIndexX, 42, 17, 35, 6),
                                         sdRoundedBox(x, y, kW - kIndexX, kH - 42, 17, 35, 6));
            // The maximum with the negated distance cuts the index zones out of the line.
            return std::max(line, -index);
        }, c);
    }

    void suit(float cx, float cy, float size, bool flipped) {
        if (style.paper == Paper::Neon)
            SuitArt::drawNeon(canvas, card.suite, cx, cy, size, ink, flipped);
        else
            SuitArt::draw(canvas, card.suite, cx, cy, size, ink, flipped);
    }

    // A text mask fitted into a box of height h and at most maxW wide (a wide
    // label such as 10 is narrowed rather than shrunk), turned by angle.
    void label(const std::string& s, int fontPx, float cx, float cy, float h, float maxW, float angle) {
        // A painter made for the paper alone has no rasterizer, so any label would be skipped.
        if (!text) return;
        const Mask& m = text->text(style.font, fontPx, s);
        if (m.empty()) return;
        const float sy = h / m.height();
        float sx = sy;
        // Only the width is squeezed, and never below 0.62 of the height's scale, which takes
        // precedence over maxW. At h 30 and maxW 32, a 40 x 30 mask gets sx 0.8 and fits exactly,
        // while a 60 x 30 mask stops at 0.62 and comes out about 37 wide.
        if (m.width() * sx > maxW) sx = std::max(maxW / m.width(), sy * 0.62f);
        if (style.paper == Paper::Neon) {
            const int blur = 6;
            // The halo reuses the centre and the scales worked out from the sharp mask, so the two
            // stay aligned whatever size the blurred mask has. It goes down first to lie beneath
            // the letters.
            const Mask& glow = text->text(style.font, fontPx, s, blur);
            canvas.drawMask(glow, cx, cy, sx, sy, angle, withAlpha(ink, 0.95f));
            canvas.drawMask(m, cx, cy, sx, sy, angle, mix(ink, Color::white(), 0.55f));
            return;
        }
        canvas.drawMask(m, cx, cy, sx, sy, angle, ink);
    }

    void corners() {
        const std::string rank = FaceArt::rankLabel(card.rank);
        label(rank, kIndexFontPx, kIndexX, kIndexY, kIndexH, kIndexMaxW, 0);
        suit(kIndexX, kIndexSuitY, kIndexSuit, false);
        // The second index is the first turned by half a circle about the card's centre, so it
        // reads upright from the other side.
        label(rank, kIndexFontPx, kW - kIndexX, kH - kIndexY, kIndexH, kIndexMaxW, kPi);
        suit(kW - kIndexX, kH - kIndexSuitY, kIndexSuit, true);
    }

    void pips() {
        struct Pip {
            float u;  // 0 left column, 0.5 centre, 1 right column
            float v;  // 0 top row to 1 bottom row
        };
        // Indexed by rank - 7, so pips() may only be called for ranks 7 to 10; drawInk checks
        // this.
        static const std::array<std::vector<Pip>, 4> layouts = {{
            {{0, 0}, {0, 0.5f}, {0, 1}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 0.25f}},
            {{0, 0}, {0, 0.5f}, {0, 1}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 0.25f}, {0.5f, 0.75f}},
            {{0, 0}, {0, 1 / 3.0f}, {0, 2 / 3.0f}, {0, 1}, {1, 0}, {1, 1 / 3.0f}, {1, 2 / 3.0f}, {1, 1}, {0.5f, 0.5f}},
            {{0, 0}, {0, 1 / 3.0f}, {0, 2 / 3.0f}, {0, 1}, {1, 0}, {1, 1 / 3.0f}, {1, 2 / 3.0f}, {1, 1},
             {0.5f, 1 / 6.0f}, {0.5f, 5 / 6.0f}},
        }};
        for (const Pip& p : layouts[static_cast<std::size_t>(card.rank - 7)]) {
            const float x = kPipLeft + (kPipRight - kPipLeft) * p.u;
            // Rows run from y 52 to 180: v = 0.25 lands on 84, and v = 1 / 6 on about 73.
            const float y = kPipTop + (kPipBottom - kPipTop) * p.v;
            // Only pips below the middle are turned upside down; those exactly at v = 0.5 stay
            // upright.
            suit(x, y, kPip, p.v > 0.5f);
        }
    }

    void ace() {
        const float cx = kW / 2, cy = kH / 2;
        switch (style.paper) {
            case Paper::Parchment:
                canvas.fill(Box::around(cx, cy, 62, 62),
                            [&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, 56)) - 0.8f; },
                            withAlpha(style.accent, 0.9f));
                canvas.fill(Box::around(cx, cy, 62, 62),
                            [&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, 52)) - 0.5f; },
                            withAlpha(style.accent, 0.7f));
                break;
            case Paper::SuitColor:
                // A drop shadow under the big white symbol.
                SuitArt::draw(canvas, card.suite, cx + 3, cy + 4, 92, Color(0, 0, 0, 0.25f));
                break;
            default: break;
        }
        // Drawn last, over the rings or the shadow. The smaller parchment symbol leaves more room
        // inside the inner ring of radius 52.
        suit(cx, cy, style.paper == Paper::Parchment ? 80 : 92, false);
    }

    void emblem(float cx, float cy, float s, Color c) {
        // s is the half width of the emblem; the shapes are in units of it.
        auto fillShape = [&](auto&& sdfUnit) {
            // Points are divided by s to enter the unit shape and the distance is multiplied by s
            // to return to pixels. Without that last step the one-pixel edge ramp would be s
            // pixels wide. The margin of 1.3 holds the widest parts, which reach 1.15.
            canvas.fill(Box::around(cx, cy, s * 1.3f, s * 1.3f),
                        [&](float x, float y) { return sdfUnit((x - cx) / s, (y - cy) / s) * s; }, c);
        };
        if (card.rank == 13) {  // a crown of three points
            static constexpr P2 v[] = {{-1, 0.5f}, {-1, -0.45f}, {-0.5f, 0.05f}, {0, -0.72f},
                                       {0.5f, 0.05f}, {1, -0.45f}, {1, 0.5f}};
            fillShape([](float x, float y) {
                // Taking the minimum of the distances joins the points, the band and the balls
                // into one shape, so they are filled in one pass and do not overlap visibly.
                // Negative y is up.
                float d = sdPolygon(x, y, v);
                d = std::min(d, sdRoundedBox(x, y, 0, 0.6f, 1.05f, 0.16f, 0.08f));
                d = std::min(d, sdCircle(x, y, -1, -0.5f, 0.15f));
                d = std::min(d, sdCircle(x, y, 0, -0.78f, 0.15f));
                return std::min(d, sdCircle(x, y, 1, -0.5f, 0.15f));
            });
        } else if (card.rank == 12) {  // a tiara of five points
            static constexpr P2 v[] = {{-1, 0.45f}, {-1, -0.2f}, {-0.75f, 0.12f}, {-0.5f, -0.4f}, {-0.25f, 0.1f},
                                       {0, -0.6f},  {0.25f, 0.1f}, {0.5f, -0.4f},  {0.75f, 0.12f}, {1, -0.2f},
                                       {1, 0.45f}};
            fillShape([](float x, float y) {
                float d = sdPolygon(x, y, v);
                d = std::min(d, sdRoundedBox(x, y, 0, 0.55f, 1.05f, 0.13f, 0.06f));
                // Each ball sits 0.06 above its point's tip, for example -0.66 over the middle tip
                // at -0.6. The exact comparisons work because these values have exact float forms.
                for (float px : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                    d = std::min(d, sdCircle(x, y, px, px == 0 ? -0.66f : (std::fabs(px) == 1 ? -0.26f : -0.46f), 0.11f));
                return d;
            });
        } else {  // a shield
            static constexpr P2 v[] = {{-0.8f, -0.7f}, {0.8f, -0.7f}, {0.8f, 0.0f}, {0.0f, 0.75f}, {-0.8f, 0.0f}};
            fillShape([](float x, float y) { return sdPolygon(x, y, v); });
            // The symbol takes a background colour so that it looks cut out of the shield. The 0.3
            // matches the gradient at the emblem's height, as court() centres it at y 70 and 70 /
            // 232 is about 0.3.
            const Color inside = style.paper == Paper::SuitColor ? suitColor() : mix(style.paperTop, style.paperBottom, 0.3f);
            SuitArt::draw(canvas, card.suite, cx, cy - s * 0.08f, s * 0.8f, inside);
        }
    }

    // From top to bottom the frame holds the emblem at y 70, the rank at 120 and a suit symbol at
    // 166, within y 42 to 190.
    void court() {
        const float cx = kW / 2, cy = kH / 2, hw = 42, hh = 74, r = 10;
        auto frame = [&](float x, float y) { return sdRoundedBox(x, y, cx, cy, hw, hh, r); };
        const Box box = Box::around(cx, cy, hw + 2, hh + 2);
        Color accent = style.accent;
        switch (style.paper) {
            case Paper::Gradient:
                canvas.fill(box, frame, mix(mix(style.paperTop, style.paperBottom, 0.5f), ink, 0.12f));
                break;
            case Paper::Tinted: canvas.fill(box, frame, Color(1, 1, 1, 0.7f)); break;
            case Paper::Parchment: canvas.fill(box, frame, withAlpha(style.accent, 0.16f)); break;
            case Paper::SuitColor: canvas.fill(box, frame, Color(1, 1, 1, 0.16f)); break;
            // No panel is filled here, so the dark paper shows through, and the emblem takes the
            // suit's ink instead of the style's accent.
            case Paper::Neon: accent = ink; break;
        }
        if (style.paper == Paper::Neon) {
            auto tube = [&](float x, float y) { return std::fabs(frame(x, y)) - 1.2f; };
            // The box has to grow by the same 20 pixels as the reach, or the glow would end in a
            // straight cut.
            canvas.shadeNear(box.grown(20), tube, 20, [&](float x, float y) {
                const float d = tube(x, y);
                Color out = mix(ink, Color::white(), 0.4f * coverage(d));
                out.a = std::max(coverage(d), 0.5f * std::exp(-std::max(d, 0.0f) / 3.5f));
                return out;
            });
        } else {
            const Color line = style.paper == Paper::SuitColor ? Color(1, 1, 1, 0.85f) : ink;
            canvas.strokeRoundedRect(cx - hw, cy - hh, 2 * hw, 2 * hh, r, 2.5f, line);
            canvas.strokeRoundedRect(cx - hw + 5, cy - hh + 5, 2 * hw - 10, 2 * hh - 10, r - 4, 1.0f, withAlpha(line, 0.45f));
        }
        emblem(cx, cy - 46, 17, accent);
        label(FaceArt::rankLabel(card.rank), kCourtFontPx, cx, cy + 4, 54, 66, 0);
        suit(cx, cy + 50, 26, false);
    }
};

}  // namespace

const FaceStyle& FaceArt::style(int set) {
    const auto& all = styles();
    // An unknown set falls back to entry 0, so the index stays within the table.
    return all[static_cast<std::size_t>(set >= 0 && set < kSets ? set : 0)];
}

std::string FaceArt::rankLabel(int rank) {
    switch (rank) {
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        case 14: return "A";
        default: return std::to_string(rank);
    }
}

void FaceArt::draw(Canvas& canvas, int set, CardValue card, TextRasterizer& text) {
    drawPaper(canvas, set, card.suite);
    drawInk(canvas, set, card, text);
}

void FaceArt::drawPaper(Canvas& canvas, int set, int suite) {
    // The paper does not depend on the rank, and no text is drawn on it.
    FacePainter painter(canvas, style(set), CardValue(suite, 14), nullptr);
    painter.paper();
}

void FaceArt::drawInk(Canvas& canvas, int set, CardValue card, TextRasterizer& text) {
    FacePainter painter(canvas, style(set), card, &text);
    painter.corners();
    // Court is the fallback: a rank that is neither 7 to 10 nor 14 gets a framed card, with the
    // shield unless it is 12 or 13.
    if (card.rank >= 7 && card.rank <= 10)
        painter.pips();
    else if (card.rank == 14)
        painter.ace();
    else
        painter.court();
}

}  // namespace vantor::art
