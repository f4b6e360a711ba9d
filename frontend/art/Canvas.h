#pragma once

#include "engine/Color.h"
#include "frontend/art/Mask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantor::art {

// A pixel rectangle to visit: [x0, x1) x [y0, y1), clipped by the canvas.
struct Box {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;

    static Box around(float cx, float cy, float halfW, float halfH) {
        return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    }
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// Coverage of a pixel by a shape whose signed distance (in pixels, negative
// inside) at the pixel centre is d: a one-pixel ramp, which is all the
// anti-aliasing these pictures need.
inline float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The software rasteriser of the generated artwork: an RGBA picture in floats
// (premultiplied, so that painting over is one multiply-add), drawn on with
// distance functions. Pixel (x, y) has its centre at (x + 0.5, y + 0.5).
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void clear(Color c);

    // Paints colour c (straight alpha) over one pixel with the given coverage.
    void blend(int x, int y, Color c, float amount) {
        const float a = c.a * amount;
        if (a <= 0) return;
        Color& d = px_[static_cast<std::size_t>(y) * width_ + x];
        const float k = 1 - a;
        d.r = c.r * a + d.r * k;
        d.g = c.g * a + d.g * k;
        d.b = c.b * a + d.b * k;
        d.a = a + d.a * k;
    }

    // The most general painter: shader(x, y) gives the colour to paint over
    // each pixel centre of the box, its alpha already holding the coverage.
    template <class Shader>
    void shade(Box box, Shader&& shader) {
        const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(box.x1)));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(box.y1)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) blend(x, y, shader(x + 0.5f, y + 0.5f), 1.0f);
    }

    // Fills where sdf(x, y) < 0 with paint(x, y) (a colour for each point, for
    // gradients and textures). The box is walked in tiles: a tile whose centre
    // lies well away from the edge is skipped or filled whole without asking
    // the distance of each pixel. That needs distances that grow no faster
    // than the true ones, which holds for the shapes of Sdf.h and their
    // unions, intersections and cut-outs (a little slack covers mild
    // stretching).
    template <class Sdf, class Paint>
    void fillWith(Box box, Sdf&& sdf, Paint&& paint) {
        walk(box, 0.0f, sdf, [&](int x, int y, float px, float py, float d) {
            const float cov = coverage(d);
            if (cov > 0) blend(x, y, paint(px, py), cov);
        }, [&](int x, int y, float px, float py) { blend(x, y, paint(px, py), 1.0f); });
    }

    // Like shade, for effects that reach at most reach pixels outside the
    // shape sdf (glows): tiles farther away are skipped.
    template <class Sdf, class Shader>
    void shadeNear(Box box, Sdf&& sdf, float reach, Shader&& shader) {
        walk(box, std::max(reach, 1e-3f), sdf, [](int, int, float, float, float) {},
             [&](int x, int y, float px, float py) { blend(x, y, shader(px, py), 1.0f); });
    }

    template <class Sdf>
    void fill(Box box, Sdf&& sdf, Color c) {
        fillWith(box, sdf, [c](float, float) { return c; });
    }

    void fillCircle(float cx, float cy, float r, Color c);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    // A ring along the rounded rectangle's edge, inside it.
    void strokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth, Color c);
    void line(float x0, float y0, float x1, float y1, float width, Color c);

    // Draws a coverage mask in colour c with its centre at (cx, cy), scaled by
    // (sx, sy) and turned by radians (clockwise on screen, y down).
    void drawMask(const Mask& mask, float cx, float cy, float sx, float sy, float radians, Color c);
    // Draws another canvas with its top-left corner at (x, y), scaled by s.
    void drawCanvas(const Canvas& src, float x, float y, float s = 1.0f);

    // The straight-alpha colour of a pixel.
    Color at(int x, int y) const;
    // Straight-alpha RGBA8, row-major: the form of Sprite::pixels.
    std::vector<std::uint8_t> rgba8() const;
    // The same into out, reusing its storage.
    void writeRgba8(std::vector<std::uint8_t>& out) const;

private:
    static constexpr int kTile = 8;

    // Visits the pixels of box near or inside the shape sdf. With reach 0:
    // edge(x, y, px, py, d) on tiles that straddle the edge and inside(x, y,
    // px, py) on tiles wholly inside. With a reach, inside(...) on every tile
    // closer than reach.
    template <class Sdf, class Edge, class Inside>
    void walk(Box box, float reach, Sdf& sdf, Edge&& edge, Inside&& inside) {
        const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(box.x1)));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(box.y1)));
        for (int ty = y0; ty < y1; ty += kTile)
            for (int tx = x0; tx < x1; tx += kTile) {
                const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
                const float hx = (ex - tx) * 0.5f, hy = (ey - ty) * 0.5f;
                const float slack = std::sqrt(hx * hx + hy * hy) * 1.3f + 1.0f;
                const float dc = sdf(tx + hx, ty + hy);
                if (dc > slack + reach) continue;
                if (reach > 0 || dc < -slack) {
                    for (int y = ty; y < ey; ++y)
                        for (int x = tx; x < ex; ++x) inside(x, y, x + 0.5f, y + 0.5f);
                    continue;
                }
                for (int y = ty; y < ey; ++y)
                    for (int x = tx; x < ex; ++x) {
                        const float px = x + 0.5f, py = y + 0.5f;
                        edge(x, y, px, py, sdf(px, py));
                    }
            }
    }

    int width_;
    int height_;
    std::vector<Color> px_;  // premultiplied
};

}  // namespace vantor::art
