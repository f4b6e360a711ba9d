#pragma once

#include <cmath>
#include <cstdint>

namespace vantor::art {

// Cheap, repeatable noise for textures (felt, wood, paper). Everything is a
// pure function of its arguments, so pictures come out the same on every run
// and on every thread.
class Noise {
public:
    // White noise in [0, 1) for an integer lattice point.
    static float hash(int x, int y, std::uint32_t seed) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                          seed * 0xcb1ab31fu;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        h *= 0x297a2d39u;
        h ^= h >> 15;
        return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
    }

    // Smooth value noise in [0, 1), one lattice cell per unit.
    static float value(float x, float y, std::uint32_t seed) {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = x - fx, ty = y - fy;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
        const float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
        return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
    }

    // A few octaves of value noise, in [0, 1).
    static float fbm(float x, float y, std::uint32_t seed, int octaves = 3) {
        float sum = 0, amp = 0.5f, norm = 0;
        for (int i = 0; i < octaves; ++i) {
            sum += value(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
            norm += amp;
            x *= 2.03f;
            y *= 2.03f;
            amp *= 0.5f;
        }
        return sum / norm;
    }

    Noise() = delete;
};

}  // namespace vantor::art
