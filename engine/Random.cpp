/*
 * Forwards each draw to one process-wide source held in a function-local static. current() returns
 * that pointer by reference, so seed and setSource replace it for all later draws.
 */
#include "engine/Random.h"

#include "engine/MersenneRandomSource.h"

#include <random>

namespace vantor {

namespace {

std::shared_ptr<RandomSource> makeDefaultSource() {
    std::random_device device;
    return std::make_shared<MersenneRandomSource>(device());
}

// Created on first use, so nothing depends on static initialisation order.
std::shared_ptr<RandomSource>& current() {
    static std::shared_ptr<RandomSource> source = makeDefaultSource();
    return source;
}

}  // namespace

int Random::Range(int min, int max) { return current()->range(min, max); }

float Random::value() { return current()->value(); }

void Random::seed(std::uint32_t seed) { current() = std::make_shared<MersenneRandomSource>(seed); }

void Random::setSource(std::shared_ptr<RandomSource> source) {
    // The old source survives the swap if someone still holds the pointer from source().
    current() = source ? std::move(source) : makeDefaultSource();
}

std::shared_ptr<RandomSource> Random::source() { return current(); }

}  // namespace vantor
