#pragma once

#include "cards/CardValue.h"
#include "engine/Color.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/TextRasterizer.h"
#include "frontend/slides/SlideResources.h"

#include <string>
#include <vector>

namespace vantor::slides {

enum class Align { Left, Center, Right };

// A paragraph of a notes panel.
struct Para {
    std::string text;
    int size = 22;
    Color color = Color::white();
    art::ArtFont font = art::ArtFont::Sans;
};

// The look every slide shares and the pieces they are drawn with: the felt,
// the title band, text, cards, arrows, highlights and badges. Coordinates are
// slide pixels (1000 x 560), x right and y down; a card is placed by its
// top-left corner and its width.
class SlidePainter {
public:
    // The palette of the series.
    static constexpr Color kInk = Color::rgb(246, 242, 228);
    static constexpr Color kMuted = Color::rgb(196, 214, 200);
    static constexpr Color kGold = Color::rgb(255, 210, 90);
    static constexpr Color kGood = Color::rgb(110, 235, 130);
    static constexpr Color kBad = Color::rgb(255, 96, 88);
    static constexpr Color kPanel = Color::rgb(0, 0, 0, 96);

    static constexpr float kCardAspect = 232.0f / 160.0f;

    SlidePainter(art::Canvas& canvas, SlideResources& resources);

    art::Canvas& canvas() { return canvas_; }
    SlideResources& res() { return res_; }
    float width() const { return static_cast<float>(canvas_.width()); }
    float height() const { return static_cast<float>(canvas_.height()); }

    // The felt, the title band with its title and the page counter ("3 / 8";
    // none when pages is 0). The band is 72 pixels tall.
    void frame(const std::string& title, int page, int pages);

    // One line of text; y is the top of its line box. Returns its width.
    float text(const std::string& s, float x, float y, int size, Color c, Align align = Align::Left,
               art::ArtFont font = art::ArtFont::Sans);
    // Text wrapped to width, one line box below the other. Returns the y
    // below the last line.
    float paragraph(const std::string& s, float x, float y, float width, int size, Color c,
                    Align align = Align::Left, art::ArtFont font = art::ArtFont::Sans, float lineGap = 1.0f);
    // A panel sized to hold the paragraphs, its bottom edge at bottom. Returns
    // the panel's top.
    float notes(const std::vector<Para>& paras, float x, float bottom, float w, Align align = Align::Left);
    float textWidth(const std::string& s, int size, art::ArtFont font = art::ArtFont::Sans);
    float lineHeight(int size, art::ArtFont font = art::ArtFont::Sans);

    static float cardHeight(float w) { return w * kCardAspect; }
    void card(CardValue c, float x, float y, float w);
    void back(float x, float y, float w);
    // A card turned about its centre (radians, clockwise), for fans.
    void cardTurned(CardValue c, float cx, float cy, float w, float radians);
    // A glowing frame around a card's place.
    void glow(float x, float y, float w, Color c);
    // Darkens a card to say "not this one".
    void dim(float x, float y, float w);

    void panel(float x, float y, float w, float h, Color fill = kPanel, float radius = 16);
    void arrow(float x0, float y0, float x1, float y1, Color c, float width = 5);
    // A quadratic curve from (x0, y0) bending towards (cx, cy), ending in a head at (x1, y1).
    void curvedArrow(float x0, float y0, float cx, float cy, float x1, float y1, Color c, float width = 5);
    // A round badge with a short text (a number, a sign) in its middle.
    void badge(const std::string& s, float cx, float cy, float radius, Color fill, Color ink, int size);
    // A rounded label: text on a coloured pill, centred on (cx, cy).
    void pill(const std::string& s, float cx, float cy, int size, Color fill, Color ink,
              art::ArtFont font = art::ArtFont::SansBold);
    void check(float cx, float cy, float size, Color c);
    void cross(float cx, float cy, float size, Color c);
    // A suit symbol in its picture colour.
    void suit(int suite, float cx, float cy, float size);
    // A suit button of the trump panel (a light tile with the symbol).
    void suitTile(int suite, float cx, float cy, float size);
    // A gold coin, r its radius.
    void coin(float cx, float cy, float r);
    // Another picture drawn into a square of side size centred on (cx, cy).
    void picture(const art::Canvas& src, float cx, float cy, float size);

private:
    void shadow(float x, float y, float w, float h, float radius);

    art::Canvas& canvas_;
    SlideResources& res_;
};

}  // namespace vantor::slides
