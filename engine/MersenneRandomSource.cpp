#include "engine/MersenneRandomSource.h"

namespace vantor {

MersenneRandomSource::MersenneRandomSource(std::uint32_t seed) : engine_(seed) {}

int MersenneRandomSource::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;

    // Width of the range; at most 2^32 - 1, so it fits the engine's output.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Reject the top sliver of outputs that would make low values more likely.
    constexpr std::uint64_t outputs = std::uint64_t{1} << 32;
    const std::uint64_t limit = outputs - outputs % span;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float MersenneRandomSource::value() {
    // Dividing by the largest output lets both 0 and 1 come up.
    constexpr double largest = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(engine_()) / largest);
}

}  // namespace vantor
