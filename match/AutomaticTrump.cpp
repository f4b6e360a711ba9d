/*
 * Draws two different card indices and picks a trump suit from two cards by rank; the versions
 * without a random source pass on the game's own.
 */
#include "match/AutomaticTrump.h"

#include "engine/Random.h"
#include "engine/RandomSource.h"

namespace vantor {

std::pair<int, int> AutomaticTrump::drawTwo() { return drawTwo(*Random::source()); }

int AutomaticTrump::suitOf(CardValue first, CardValue second) { return suitOf(first, second, *Random::source()); }

std::pair<int, int> AutomaticTrump::drawTwo(RandomSource& random) {
    const int a = random.range(0, 4);
    // Drawn again until it differs from a: after a = 2, another 2 is thrown away and 0, 1 or 3
    // stands.
    int b = random.range(0, 4);
    while (b == a) b = random.range(0, 4);
    return {a, b};
}

int AutomaticTrump::suitOf(CardValue first, CardValue second, RandomSource& random) {
    if (first.rank > second.rank) return first.suite;
    if (second.rank > first.rank) return second.suite;
    return random.range(0, 2) == 0 ? first.suite : second.suite;
}

}  // namespace vantor
