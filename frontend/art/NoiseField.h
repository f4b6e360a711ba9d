#pragma once

#include <cstdint>
#include <vector>

namespace vantor::art {

// Low-frequency noise sampled on a coarse grid and interpolated: the mottling
// of a large picture at a fraction of the cost of noise at every pixel.
class NoiseField {
public:
    // Covers the pixels [0, width) x [top, top + height) with a grid point
    // every cell pixels; the noise has one lattice unit per 1 / scale pixels.
    // The grid is anchored at pixel (0, 0), so fields over neighbouring bands
    // of one picture join without a seam.
    NoiseField(int width, int height, int cell, float scale, std::uint32_t seed, int octaves, int top = 0);

    // The noise at a pixel position, in [0, 1); positions outside the
    // covered area take the nearest edge.
    float at(float x, float y) const {
        float fx = x * inv_, fy = y * inv_ - row0_;
        fx = fx < 0 ? 0 : fx;
        fy = fy < 0 ? 0 : fy;
        int i = static_cast<int>(fx), j = static_cast<int>(fy);
        if (i > cols_ - 2) i = cols_ - 2;
        if (j > rows_ - 2) j = rows_ - 2;
        const float tx = fx - i > 1 ? 1 : fx - i, ty = fy - j > 1 ? 1 : fy - j;
        const float* r0 = &v_[static_cast<std::size_t>(j) * cols_ + i];
        const float* r1 = r0 + cols_;
        const float top = r0[0] + (r0[1] - r0[0]) * tx, bottom = r1[0] + (r1[1] - r1[0]) * tx;
        return top + (bottom - top) * ty;
    }

private:
    int cell_;
    float inv_;
    int row0_;
    int cols_;
    int rows_;
    std::vector<float> v_;
};

}  // namespace vantor::art
