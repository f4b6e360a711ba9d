/*
 * Paints the achievement medals, the chip piles and the treasure chest as layered shapes in a
 * 128-unit design space. A public draw call wraps the canvas in a Pen, which scales points and
 * distances, then paints from back to front; later layers hide the seams of earlier ones, so the
 * order of calls is part of the picture. Shapes are distance functions, negative inside: the
 * smaller of two joins them, the larger intersects them, subtracting grows one and an absolute
 * value makes a ring.
 */
#include "frontend/art/RewardArt.h"

#include "frontend/art/Sdf.h"
#include "frontend/art/SuitArt.h"
#include "frontend/art/Tint.h"
#include "frontend/art/WheelArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor::art {

namespace {

constexpr float kPi = 3.14159265f;

// Draws in a 128 x 128 design space whatever the canvas size: shapes are
// given in design units and scaled to pixels here.
class Pen {
public:
    explicit Pen(Canvas& canvas) : c_(canvas), s_(static_cast<float>(canvas.width()) / RewardArt::kSize) {}

    float s() const { return s_; }
    Canvas& canvas() { return c_; }

    template <class Sdf, class Paint>
    void fillWith(Sdf&& sdf, Paint&& paint) {
        // Shapes see design units, but the distance goes back multiplied by s because the canvas
        // wants pixels: at s = 2, half a unit is one pixel.
        const float s = s_;
        c_.fillWith(all(), [&](float x, float y) { return sdf(x / s, y / s) * s; },
                    [&](float x, float y) { return paint(x / s, y / s); });
    }
    template <class Sdf>
    void fill(Sdf&& sdf, Color c) {
        fillWith(sdf, [c](float, float) { return c; });
    }
    // The same for shapes whose distance is only close to the true one
    // near the edge (the ellipses of the chips): every pixel is asked.
    template <class Sdf, class Paint>
    void fillEachPixel(Sdf&& sdf, Paint&& paint) {
        const float s = s_;
        c_.shade(all(), [&](float x, float y) {
            Color out = paint(x / s, y / s);
            out.a *= coverage(sdf(x / s, y / s) * s);
            return out;
        });
    }

private:
    Box all() const { return {0, 0, static_cast<float>(c_.width()), static_cast<float>(c_.height())}; }

    Canvas& c_;
    float s_;
};

// Close to the distance near the edge, which is all anti-aliasing needs.
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    const float ux = (px - cx) / rx, uy = (py - cy) / ry;
    // k0 is 1 on the outline and k1 reflects how fast it changes there, which turns the ratio into
    // a length. On an axis it is exact: with rx = 14, a point 16 right of the centre gives
    // (16/14)(2/14)/(16/196) = 2.
    const float k0 = length(ux, uy);
    const float k1 = length(ux / rx, uy / ry);
    // At the exact centre k1 is 0 and the formula would divide zero by zero; the shorter radius is
    // the true depth there.
    if (k1 <= 0) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

float sdStar(float px, float py, float cx, float cy, float outer, float inner) {
    P2 v[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, straight up since y grows downwards, and steps 36 degrees between
        // outer tips and inner notches.
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        v[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    return sdPolygon(px, py, v);
}

Color gold(float y, float top, float bottom) {
    // Clamped, so paint beyond top or bottom keeps the end colour. For the medal's rim, gold(y, 3,
    // 125) is the even mix at y = 64.
    return mix(Color::rgb(255, 232, 140), Color::rgb(196, 122, 18), std::clamp((y - top) / (bottom - top), 0.0f, 1.0f));
}

const Color kInk = Color::rgb(70, 38, 6);  // outlines of the gold and wooden shapes

// A shape with a dark outline under it, then its paint.
template <class Sdf, class Paint>
void outlined(Pen& pen, Sdf&& sdf, Paint&& paint, float outline = 2.2f, Color ink = kInk) {
    // The grown shape is filled first and then covered, so a rim as wide as outline remains; the
    // other way round the ink would hide the paint.
    pen.fill([&](float x, float y) { return sdf(x, y) - outline; }, ink);
    pen.fillWith(sdf, paint);
}

// The medal under every achievement glyph: a round plate in the glyph's
// colour, lit from above, with a gold rim.
void plate(Pen& pen, Color tint) {
    pen.fillWith([](float x, float y) { return sdCircle(x, y, 64, 64, 61); },
                 [=](float, float y) { return mix(scaled(tint, 1.35f), scaled(tint, 0.55f), y / 128); });
    pen.fillWith([](float x, float y) { return std::fabs(sdCircle(x, y, 64, 64, 58)) - 3; },
                 [](float, float y) { return gold(y, 3, 125); });
    pen.fill([](float x, float y) { return std::fabs(sdCircle(x, y, 64, 64, 61)) - 0.8f; }, kInk);
}

void trophy(Pen& pen) {
    auto cup = [](float x, float y) {
        // 27 - y is positive above y = 27, so the larger value slices the circle flat there and
        // leaves a bowl with a level rim.
        const float bowl = std::max(sdCircle(x, y, 64, 40, 27), 27 - y);
        const float handles = std::min(sdArc(x, y, 39, 43, 11, 3.2f, kPi, kPi * 1.2f),
                                       sdArc(x, y, 89, 43, 11, 3.2f, 0, kPi * 1.2f));
        const float stem = std::min(sdRoundedBox(x, y, 64, 75, 5, 9, 2), sdRoundedBox(x, y, 64, 70, 10, 3, 2));
        const float base = std::min(sdRoundedBox(x, y, 64, 86, 13, 3, 1.5f), sdRoundedBox(x, y, 64, 95, 21, 7, 3));
        // One joined distance lets the outline follow the whole silhouette, with no ink where the
        // handles or stem meet the bowl.
        return std::min({bowl, handles, stem, base});
    };
    outlined(pen, cup, [](float, float y) { return gold(y, 24, 102); });
    // A star stamped into the bowl and a light along its left side.
    pen.fill([](float x, float y) { return sdStar(x, y, 64, 45, 11, 4.6f); }, Color::rgb(176, 104, 12));
    pen.fill([](float x, float y) { return sdSegment(x, y, 46, 33, 50, 54, 2.2f); }, Color(1, 1, 1, 0.55f));
}

// Three cards fanned out from a point below the middle: two backs and,
// in front, a face with a heart.
void cards(Pen& pen) {
    struct Card {
        float degrees;
        bool face;
        Color back;
    };
    const Card fan[] = {{-22, false, Color::rgb(40, 92, 190)}, {22, false, Color::rgb(196, 44, 52)}, {0, true, {}}};
    const float pivotX = 64, pivotY = 112, reach = 50;
    for (const Card& card : fan) {
        const float a = card.degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
        // The centre swings around the pivot: at 0 degrees it is (64, 62), at -22 degrees about
        // (45.3, 65.6).
        const float cx = pivotX + reach * sn, cy = pivotY - reach * cs;
        auto local = [=](float x, float y, float& u, float& v) {
            const float dx = x - cx, dy = y - cy;
            // Turns the point back by the card's angle, so the box can be tested upright around
            // (0, 0).
            u = dx * cs + dy * sn;
            v = -dx * sn + dy * cs;
        };
        auto shape = [=](float x, float y) {
            float u, v;
            local(x, y, u, v);
            return sdRoundedBox(u, v, 0, 0, 19, 27, 4);
        };
        pen.fill([&](float x, float y) { return shape(x, y) - 1.6f; }, Color::rgb(40, 40, 48));
        pen.fill(shape, Color::rgb(250, 248, 240));
        // Backs get a pattern on the card shrunk by 4 units; the face stays blank here because its
        // heart is drawn after the loop.
        if (!card.face) {
            // The back's pattern inside a white border.
            pen.fillWith([&](float x, float y) { return shape(x, y) + 4; },
                         [=](float x, float y) {
                             float u, v;
                             local(x, y, u, v);
                             // Two sets of diagonal stripes, 6 apart in u + v and u - v, make
                             // diamonds. In C++ an odd negative sum leaves -1, not 1, so the test
                             // is against 0 to hold on both sides of the centre.
                             const bool check = (static_cast<int>(std::floor((u + v) / 6)) +
                                                 static_cast<int>(std::floor((u - v) / 6))) % 2 == 0;
                             return check ? card.back : scaled(card.back, 0.8f);
                         });
        }
    }
    // SuitArt is handed the bare canvas, bypassing the Pen's scaling, so position and size are
    // multiplied by s here.
    const float s = pen.s();
    SuitArt::draw(pen.canvas(), 1, 64 * s, 64 * s, 26 * s, SuitArt::pictureColors()[0]);
}

void flame(Pen& pen) {
    auto outer = [](float x, float y) {
        // The polygon's lower corners lie about 23.6 units from the circle's centre, just inside
        // its radius of 24, so the two join without a gap.
        static constexpr P2 tip[] = {{40.5f, 80}, {58, 40}, {64, 16}, {74, 40}, {87.5f, 80}};
        return std::min(sdCircle(x, y, 64, 82, 24), sdPolygon(x, y, tip));
    };
    auto inner = [](float x, float y) {
        static constexpr P2 tip[] = {{51, 87}, {62, 56}, {64, 46}, {70, 60}, {77, 87}};
        return std::min(sdCircle(x, y, 64, 89, 13), sdPolygon(x, y, tip));
    };
    outlined(pen, outer,
             [](float, float y) {
                 return mix(Color::rgb(255, 176, 44), Color::rgb(214, 44, 26), std::clamp((y - 16) / 90, 0.0f, 1.0f));
             },
             2.2f, Color::rgb(110, 20, 10));
    pen.fillWith(inner, [](float, float y) {
        return mix(Color::rgb(255, 250, 200), Color::rgb(255, 200, 60), std::clamp((y - 46) / 56, 0.0f, 1.0f));
    });
}

void wheel(Pen& pen) {
    const float cx = 64, cy = 68, r = 38;
    pen.fillWith([=](float x, float y) { return sdCircle(x, y, cx, cy, r); },
                 [=](float x, float y) {
                     // Swapping the arguments and negating y puts 0 at the top and runs clockwise:
                     // right of the hub is 90, left is -90 and becomes 270.
                     float a = std::atan2(x - cx, -(y - cy)) * 180 / kPi;
                     if (a < 0) a += 360;
                     // The remainder keeps the index in range if adding 360 to a tiny negative
                     // angle rounds to 360 itself.
                     const int i = static_cast<int>(a / (360.0f / WheelArt::kSectors)) % WheelArt::kSectors;
                     return WheelArt::sectorColor(i);
                 });
    for (int i = 0; i < WheelArt::kSectors; ++i) {
        // Sine for x and minus cosine for y match the angle used for the sectors, so the spokes
        // fall on the colour boundaries.
        const float a = static_cast<float>(i) * 2 * kPi / WheelArt::kSectors;
        pen.fill([=](float x, float y) { return sdSegment(x, y, cx, cy, cx + r * std::sin(a), cy - r * std::cos(a), 0.9f); },
                 Color(1, 1, 1, 0.9f));
    }
    pen.fillWith([=](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r + 2)) - 3; },
                 [](float, float y) { return gold(y, 26, 110); });
    outlined(pen, [=](float x, float y) { return sdCircle(x, y, cx, cy, 7); }, [](float, float y) { return gold(y, 61, 75); },
             1.2f);
    // Drawn last to lie over the rim; its tip at y = 38 reaches past the disc's top at 30.
    static constexpr P2 pointer[] = {{55, 16}, {73, 16}, {64, 38}};
    outlined(pen, [](float x, float y) { return sdPolygon(x, y, pointer) - 1; },
             [](float, float y) { return mix(Color::rgb(250, 80, 80), Color::rgb(170, 20, 30), (y - 16) / 22); }, 1.6f);
}

void gift(Pen& pen) {
    const Color red = Color::rgb(210, 40, 56);
    auto box = [](float x, float y) { return sdRoundedBox(x, y, 64, 86, 30, 22, 3); };
    auto lid = [](float x, float y) { return sdRoundedBox(x, y, 64, 58, 35, 8, 3); };
    outlined(pen, box, [=](float, float y) { return mix(red, scaled(red, 0.62f), (y - 64) / 44); }, 1.8f,
             Color::rgb(80, 10, 20));
    // Lies at y 64.5 to 69.5; the lid painted next ends at 66, so just the lower part shows as its
    // shadow.
    pen.fill([](float x, float y) { return sdRoundedBox(x, y, 64, 67, 30, 2.5f, 0); }, Color(0, 0, 0, 0.25f));
    outlined(pen, lid, [=](float, float y) { return mix(scaled(red, 1.25f), red, (y - 50) / 16); }, 1.8f,
             Color::rgb(80, 10, 20));
    auto ribbon = [](float x, float y) { return std::min(sdRoundedBox(x, y, 64, 79, 7, 29, 1), sdCircle(x, y, 64, 47, 7)); };
    // The bow: two wide loops, drawn pixel by pixel for their ellipses.
    auto bow = [](float x, float y) {
        return std::min(std::fabs(sdEllipse(x, y, 49, 41, 14, 9)) - 4, std::fabs(sdEllipse(x, y, 79, 41, 14, 9)) - 4);
    };
    pen.fillEachPixel([&](float x, float y) { return bow(x, y) - 1.4f; }, [](float, float) { return kInk; });
    pen.fillEachPixel(bow, [](float, float y) { return gold(y, 28, 56); });
    // Painted last, so that the knot at (64, 47) covers the spot where the loops' ellipses come
    // within 2 units of each other.
    outlined(pen, ribbon, [](float, float y) { return gold(y, 28, 108); }, 1.4f);
}

void star(Pen& pen) {
    outlined(pen, [](float x, float y) { return sdStar(x, y, 64, 68, 46, 20); }, [](float, float y) { return gold(y, 22, 104); },
             2.6f);
    pen.fill([](float x, float y) { return sdStar(x, y, 60, 64, 20, 8.5f); }, Color(1, 1, 1, 0.3f));
}

void video(Pen& pen) {
    auto screen = [](float x, float y) { return sdRoundedBox(x, y, 64, 60, 40, 29, 6); };
    pen.fill([](float x, float y) { return std::min(sdRoundedBox(x, y, 64, 95, 5, 6, 1), sdRoundedBox(x, y, 64, 101, 18, 3, 1.5f)); },
             Color::rgb(200, 204, 214));
    outlined(pen, screen, [](float, float y) { return mix(Color::rgb(60, 70, 96), Color::rgb(24, 28, 40), (y - 31) / 58); }, 2.4f,
             Color::rgb(210, 214, 224));
    pen.fill([](float x, float y) { return sdCircle(x, y, 65, 60, 18); }, Color::rgb(226, 44, 44));
    // The triangle's corners average x = 64.7, so it looks centred on the disc at 65 although its
    // extent from 59 to 76 is not.
    static constexpr P2 play[] = {{59, 50}, {59, 70}, {76, 60}};
    pen.fill([](float x, float y) { return sdPolygon(x, y, play) - 0.8f; }, Color::white());
}

// ---- chips ----------------------------------------------------------------

struct Stack {
    float x;
    float base;  // where the bottom chip's top face is centred
    int chips;
    Color color;
};

const Color kChipColors[] = {Color::rgb(206, 38, 48), Color::rgb(36, 88, 204), Color::rgb(28, 142, 72),
                             Color::rgb(44, 44, 54), Color::rgb(128, 62, 188)};

// One chip seen from above at a slant: its rim, striped with the edge spots,
// then its face with a dashed inner ring.
void chip(Pen& pen, float cx, float top, float r, Color color) {
    // The face is squashed to 0.42 of its width for the slant and the side is 0.3 r high: r = 20
    // gives 8.4 and 6.
    const float ry = r * 0.42f, t = r * 0.3f;
    auto whole = [=](float x, float y) {
        return std::min({sdEllipse(x, y, cx, top, r, ry), sdRoundedBox(x, y, cx, top + t / 2, r, t / 2, 0),
                         sdEllipse(x, y, cx, top + t, r, ry)});
    };
    pen.fillEachPixel([&](float x, float y) { return whole(x, y) - 0.9f; }, [](float, float) { return Color::rgb(20, 16, 18); });
    pen.fillEachPixel(whole, [=](float x, float) {
        const float u = std::fabs(x - cx) / r;
        const bool spot = u < 0.12f || (u > 0.56f && u < 0.76f);
        return spot ? Color::rgb(240, 238, 232) : scaled(color, 0.68f);
    });
    pen.fillEachPixel([=](float x, float y) { return sdEllipse(x, y, cx, top, r, ry); },
                      [=](float x, float y) {
                          // Dividing by both radii undoes the slant, so k is 1 at the edge and the
                          // dashes are spaced as on a round face.
                          const float ux = (x - cx) / r, uy = (y - top) / ry;
                          const float k = length(ux, uy);
                          const float a = std::atan2(uy, ux);
                          // The full turn splits into eight slices of 45 degrees, and the even
                          // ones give four dashes.
                          const bool dash = k > 0.64f && k < 0.82f &&
                                            static_cast<int>(std::floor((a + kPi) / (kPi / 4))) % 2 == 0;
                          if (dash) return Color::rgb(246, 244, 238);
                          return k < 0.56f ? scaled(color, 1.12f) : color;
                      });
}

void stack(Pen& pen, const Stack& s, float r) {
    // Must equal the thickness in chip(), or the chips would part or sink into each other. Higher
    // chips are painted later and cover the faces below: base 66 with seven chips at r = 20 puts
    // the top face at 30.
    const float t = r * 0.3f;
    for (int k = 0; k < s.chips; ++k) chip(pen, s.x, s.base - t * static_cast<float>(k), r, s.color);
}

// Back to front; each level a little richer than the one before.
std::vector<Stack> pile(int level, float& radius) {
    const Color red = kChipColors[0], blue = kChipColors[1], green = kChipColors[2], black = kChipColors[3],
                purple = kChipColors[4];
    // The radius shrinks as the piles grow so that they stay on the canvas: in the default pile
    // the rightmost stack ends at 102 + 20 = 122 of 128. Levels outside 1 to 5 take that default.
    switch (level) {
        case 1: radius = 36; return {{64, 72, 2, red}};
        case 2: radius = 32; return {{64, 78, 4, blue}};
        case 3: radius = 27; return {{46, 70, 4, green}, {84, 88, 2, red}};
        case 4: radius = 22; return {{42, 72, 5, black}, {86, 72, 3, blue}, {64, 98, 1, red}};
        case 5: radius = 21; return {{64, 70, 6, purple}, {34, 88, 3, red}, {94, 92, 4, green}};
        default:
            radius = 20;
            return {{42, 66, 7, black}, {86, 66, 6, purple}, {26, 96, 3, blue}, {64, 98, 5, red}, {102, 100, 3, green}};
    }
}

}  // namespace

const std::array<std::pair<const char*, Medal>, 7>& RewardArt::medals() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::array<std::pair<const char*, Medal>, 7> m = {{{"achievement/cards", Medal::Cards},
                                                                    {"achievement/trophy", Medal::Trophy},
                                                                    {"achievement/streak", Medal::Streak},
                                                                    {"achievement/wheel", Medal::Wheel},
                                                                    {"achievement/gift", Medal::Gift},
                                                                    {"achievement/star", Medal::Star},
                                                                    {"achievement/video", Medal::Video}}};
    return m;
}

// The level goes into the name as given, without the clamping drawChips applies: 3 gives
// "reward/chips_3".
std::string RewardArt::chipsName(int level) { return "reward/chips_" + std::to_string(level); }

void RewardArt::drawMedal(Canvas& canvas, Medal medal) {
    Pen pen(canvas);
    switch (medal) {
        case Medal::Cards: plate(pen, Color::rgb(24, 104, 60)); cards(pen); break;
        case Medal::Trophy: plate(pen, Color::rgb(36, 70, 150)); trophy(pen); break;
        case Medal::Streak: plate(pen, Color::rgb(120, 28, 36)); flame(pen); break;
        case Medal::Wheel: plate(pen, Color::rgb(84, 44, 130)); wheel(pen); break;
        case Medal::Gift: plate(pen, Color::rgb(20, 110, 116)); gift(pen); break;
        case Medal::Star: plate(pen, Color::rgb(30, 40, 96)); star(pen); break;
        case Medal::Video: plate(pen, Color::rgb(52, 58, 70)); video(pen); break;
    }
}

void RewardArt::drawChips(Canvas& canvas, int level) {
    Pen pen(canvas);
    float radius = 20;
    // pile() runs once, before the first iteration, and overwrites radius by reference, so the
    // stacks are drawn at the size their level chose. Levels outside 1 to kChipLevels take the
    // nearest end.
    for (const Stack& s : pile(std::clamp(level, 1, kChipLevels), radius)) stack(pen, s, radius);
}

void RewardArt::drawChest(Canvas& canvas) {
    Pen pen(canvas);
    const Color wood = Color::rgb(150, 86, 36);
    auto woodPaint = [=](float, float y) {
        const float grain = 0.06f * std::sin(y * 1.7f);
        return scaled(wood, 0.9f + grain);
    };
    // The open lid behind, its inside in shadow.
    auto lid = [](float x, float y) { return sdRoundedBox(x, y, 64, 44, 42, 18, 8); };
    outlined(pen, lid, woodPaint);
    pen.fill([](float x, float y) { return sdRoundedBox(x, y, 64, 47, 36, 12, 5); }, Color::rgb(60, 28, 12));
    // The gold heaped inside, over the rim.
    const P2 coins[] = {{38, 66}, {52, 60}, {66, 56}, {80, 60}, {92, 66}, {46, 70}, {60, 66}, {74, 66}, {86, 72}};
    for (const P2& c : coins)
        outlined(pen, [c](float x, float y) { return sdCircle(x, y, c.x, c.y, 8.5f); },
                 [c](float, float y) { return gold(y, c.y - 8, c.y + 8); }, 1.2f);
    pen.fill([](float x, float y) { return sdStar(x, y, 66, 50, 6, 2); }, Color(1, 1, 1, 0.85f));
    // The front of the chest with its gold bands and lock.
    auto body = [](float x, float y) { return sdRoundedBox(x, y, 64, 90, 44, 24, 5); };
    // Painted after the coins, the front from y = 66 down hides their lower parts, so they seem to
    // lie inside.
    outlined(pen, body, woodPaint);
    // The three bands form one shape, so no ink line crosses the gold where the upright ones meet
    // the top one.
    auto bands = [](float x, float y) {
        return std::min({sdRoundedBox(x, y, 64, 70, 44, 4, 2), sdRoundedBox(x, y, 30, 90, 4, 24, 1.5f),
                         sdRoundedBox(x, y, 98, 90, 4, 24, 1.5f)});
    };
    outlined(pen, bands, [](float, float y) { return gold(y, 64, 116); }, 1.2f);
    outlined(pen, [](float x, float y) { return sdRoundedBox(x, y, 64, 82, 9, 11, 3); }, [](float, float y) { return gold(y, 70, 94); },
             1.4f);
    pen.fill([](float x, float y) { return std::min(sdCircle(x, y, 64, 80, 3), sdRoundedBox(x, y, 64, 86, 1.4f, 4, 0.6f)); },
             kInk);
}

}  // namespace vantor::art
