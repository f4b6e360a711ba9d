/*
 * Keeps a picture as float colours already multiplied by their alpha, and draws shapes by handing
 * a bounding box and a distance or colour function to the common filling code. clear() multiplies
 * the colour it is given, and at() and writeRgba8() divide again on the way out. drawCanvas()
 * works on the stored form directly, which lets it average and blend without dividing.
 */
#include "frontend/art/Canvas.h"

#include "frontend/art/Sdf.h"

namespace vantor::art {

// Sizes below 1 become 1, so there is at least one pixel. px_ is sized from width_ and height_, so
// those two must be declared before it in the class.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      px_(static_cast<std::size_t>(width_) * height_, Color(0, 0, 0, 0)) {}

void Canvas::clear(Color c) {
    std::fill(px_.begin(), px_.end(), Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
}

void Canvas::fillCircle(float cx, float cy, float r, Color c) {
    // The box is one pixel larger than the circle to leave room for the soft edge.
    fill(Box::around(cx, cy, r + 1, r + 1), [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, c);
}

void Canvas::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    const float cx = x + w / 2, cy = y + h / 2;
    fill(Box{x - 1, y - 1, x + w + 1, y + h + 1},
         [=](float px, float py) { return sdRoundedBox(px, py, cx, cy, w / 2, h / 2, radius); }, c);
}

void Canvas::strokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth, Color c) {
    const float cx = x + w / 2, cy = y + h / 2, half = lineWidth / 2;
    fill(Box{x - 1, y - 1, x + w + 1, y + h + 1},
         [=](float px, float py) {
             // The line lies inside the outline: with lineWidth 2 the result is 0 at the edge, -1
             // one pixel in and 0 again two pixels in.
             return std::fabs(sdRoundedBox(px, py, cx, cy, w / 2, h / 2, radius) + half) - half;
         },
         c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, Color c) {
    const float r = width / 2;
    fill(Box{std::min(x0, x1) - r - 1, std::min(y0, y1) - r - 1, std::max(x0, x1) + r + 1, std::max(y0, y1) + r + 1},
         [=](float px, float py) { return sdSegment(px, py, x0, y0, x1, y1, r); }, c);
}

void Canvas::drawMask(const Mask& mask, float cx, float cy, float sx, float sy, float radians, Color c) {
    // A zero scale would divide by zero below.
    if (mask.empty() || sx == 0 || sy == 0) return;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float hw = mask.width() * std::fabs(sx) / 2, hh = mask.height() * std::fabs(sy) / 2;
    // Half the size of the upright box around the turned mask; at a quarter turn width and height
    // change places. A negative scale mirrors the mask, so sizes use fabs while the division keeps
    // the sign.
    const float ext = std::fabs(cs) * hw + std::fabs(sn) * hh + 1, eyt = std::fabs(sn) * hw + std::fabs(cs) * hh + 1;
    const float mw = mask.width() / 2.0f, mh = mask.height() / 2.0f;
    shade(Box::around(cx, cy, ext, eyt), [&](float x, float y) {
        // Back from the canvas into the mask: turn by -radians, then unscale.
        const float dx = x - cx, dy = y - cy;
        const float u = (dx * cs + dy * sn) / sx + mw;
        const float v = (-dx * sn + dy * cs) / sy + mh;
        Color out = c;
        out.a *= mask.sample(u, v);
        return out;
    });
}

void Canvas::drawCanvas(const Canvas& src, float x, float y, float s) {
    // Box filter when shrinking, nearest pixel otherwise: enough for contact
    // sheets and thumbnails.
    const int w = static_cast<int>(src.width() * s), h = static_cast<int>(src.height() * s);
    // s must be above zero. At s = 0.25 the step is 4 and 16 source pixels are averaged; at s = 1
    // or more one is taken.
    const float step = 1.0f / s;
    const int taps = std::max(1, static_cast<int>(std::ceil(step)));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int dx = static_cast<int>(x) + i, dy = static_cast<int>(y) + j;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            Color sum(0, 0, 0, 0);
            int n = 0;
            for (int b = 0; b < taps; ++b)
                for (int a = 0; a < taps; ++a) {
                    // The block of samples can reach past the last column or row, so it is held at
                    // the edge.
                    const int sx = std::min(src.width() - 1, static_cast<int>(i * step) + a);
                    const int sy = std::min(src.height() - 1, static_cast<int>(j * step) + b);
                    const Color& p = src.px_[static_cast<std::size_t>(sy) * src.width_ + sx];
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                    ++n;
                }
            const float k = 1.0f / n;
            // Premultiplied source over the destination.
            Color& d = px_[static_cast<std::size_t>(dy) * width_ + dx];
            const float inv = 1 - sum.a * k;
            d.r = sum.r * k + d.r * inv;
            d.g = sum.g * k + d.g * inv;
            d.b = sum.b * k + d.b * inv;
            d.a = sum.a * k + d.a * inv;
        }
}

// x and y must lie inside the canvas, as they index the pixels directly. An empty pixel has no
// colour to recover.
Color Canvas::at(int x, int y) const {
    const Color& p = px_[static_cast<std::size_t>(y) * width_ + x];
    if (p.a <= 0) return Color(0, 0, 0, 0);
    return Color(p.r / p.a, p.g / p.a, p.b / p.a, p.a);
}

std::vector<std::uint8_t> Canvas::rgba8() const {
    std::vector<std::uint8_t> out;
    writeRgba8(out);
    return out;
}

void Canvas::writeRgba8(std::vector<std::uint8_t>& out) const {
    out.resize(px_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f); };
    std::uint8_t* o = out.data();
    for (const Color& p : px_) {
        // Most pixels are opaque or empty; only the edges need the division.
        const float inv = p.a >= 1 ? 1.0f : (p.a > 0 ? 1.0f / p.a : 0.0f);
        // A stored 0.25 at alpha 0.5 is divided back to 0.5 and written as 128.
        o[0] = byte(p.r * inv);
        o[1] = byte(p.g * inv);
        o[2] = byte(p.b * inv);
        o[3] = byte(p.a);
        o += 4;
    }
}

}  // namespace vantor::art
