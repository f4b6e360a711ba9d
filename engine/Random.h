#pragma once

#include "engine/RandomSource.h"

#include <cstdint>
#include <memory>

namespace vantor {

// The game's randomness. Until told otherwise it draws from a Mersenne source
// seeded from the operating system.
class Random {
public:
    // An integer in [min, max); min when max <= min.
    static int Range(int min, int max);

    // A real in [0, 1], both ends included.
    static float value();

    // Installs a fresh Mersenne source with this seed, so what follows repeats.
    static void seed(std::uint32_t seed);

    // Installs a source; nullptr goes back to a freshly seeded default one.
    static void setSource(std::shared_ptr<RandomSource> source);
    static std::shared_ptr<RandomSource> source();

    Random() = delete;
};

}  // namespace vantor
