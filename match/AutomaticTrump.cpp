#include "match/AutomaticTrump.h"

#include "engine/Random.h"

namespace vantor {

std::pair<int, int> AutomaticTrump::drawTwo() {
    const int a = Random::Range(0, 4);
    int b = Random::Range(0, 4);
    while (b == a) b = Random::Range(0, 4);
    return {a, b};
}

int AutomaticTrump::suitOf(CardValue first, CardValue second) {
    if (first.rank > second.rank) return first.suite;
    if (second.rank > first.rank) return second.suite;
    return Random::Range(0, 2) == 0 ? first.suite : second.suite;
}

}  // namespace vantor
