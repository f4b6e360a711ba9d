/*
 * Builds coverage masks and derives values and new masks from them: an interpolated sample, a copy
 * cropped to its ink, and a widened blur. Pixels outside a mask count as zero, and the source mask
 * is left unchanged.
 */
#include "frontend/art/Mask.h"

#include <algorithm>
#include <cmath>

namespace vantor::art {

// Members are initialised in declaration order, so alpha_ is sized from the clamped width_ and
// height_; a negative size gives an empty mask.
Mask::Mask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      alpha_(static_cast<std::size_t>(width_) * height_, 0) {}

float Mask::sample(float x, float y) const {
    if (empty()) return 0;
    // Half a pixel comes off because centres lie at +0.5: sample(2.5, 2.5) reads pixel (2, 2)
    // alone, while sample(0, 0.5) blends pixel (0, 0) equally with the zero outside. Floor is
    // needed to get -1 there, where a plain cast would give 0.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto get = [&](int px, int py) -> float {
        if (px < 0 || py < 0 || px >= width_ || py >= height_) return 0;
        return at(px, py);
    };
    const float top = get(x0, y0) + (get(x0 + 1, y0) - get(x0, y0)) * tx;
    const float bottom = get(x0, y0 + 1) + (get(x0 + 1, y0 + 1) - get(x0, y0 + 1)) * tx;
    return (top + (bottom - top) * ty) / 255.0f;
}

Mask Mask::trimmed() const {
    // Bounds start inside out, so the first inked pixel sets all four; maxX still at -1 means no
    // ink and gives an empty mask.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (at(x, y) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    Mask out(maxX - minX + 1, maxY - minY + 1);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.set(x, y, at(x + minX, y + minY));
    return out;
}

Mask Mask::blurred(int radius) const {
    if (empty() || radius <= 0) return *this;
    const int w = width_ + 2 * radius, h = height_ + 2 * radius;
    std::vector<float> a(static_cast<std::size_t>(w) * h, 0.0f), tmp(a.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) a[static_cast<std::size_t>(y + radius) * w + x + radius] = at(x, y);
    // Each pass spreads by a third of the radius; three passes of a box filter
    // come close to a Gaussian.
    const int r = std::max(1, radius / 3);
    const float norm = 1.0f / (2 * r + 1);
    // Rows go from a to tmp and columns from tmp back to a, so the result ends in a. With radius
    // 9, r is 3 and the three passes together reach 9 pixels, the margin added.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -r; k <= r; ++k) {
                    const int xx = x + k;
                    if (xx >= 0 && xx < w) sum += a[static_cast<std::size_t>(y) * w + xx];
                }
                tmp[static_cast<std::size_t>(y) * w + x] = sum * norm;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -r; k <= r; ++k) {
                    const int yy = y + k;
                    if (yy >= 0 && yy < h) sum += tmp[static_cast<std::size_t>(yy) * w + x];
                }
                a[static_cast<std::size_t>(y) * w + x] = sum * norm;
            }
    }
    Mask out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, static_cast<std::uint8_t>(std::clamp(a[static_cast<std::size_t>(y) * w + x], 0.0f, 255.0f)));
    return out;
}

}  // namespace vantor::art
