#pragma once

#include "engine/RandomSource.h"

#include <cstdint>
#include <random>

namespace vantor {

// Uniform numbers from a 32-bit Mersenne Twister. The mapping from the engine's
// raw output to ranges and reals is our own rather than the standard library's
// distributions, whose results differ between library vendors: a seed gives
// the same deal on every platform we build for.
class MersenneRandomSource final : public RandomSource {
public:
    explicit MersenneRandomSource(std::uint32_t seed);

    int range(int minInclusive, int maxExclusive) override;
    float value() override;

private:
    std::mt19937 engine_;
};

}  // namespace vantor
