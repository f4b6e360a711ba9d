#pragma once

#include "cards/CardValue.h"

#include <utility>

namespace vantor {

class RandomSource;

// The automatic trump choice of both tables: two different cards of the
// trump caller's first four open cards (the fifth is never shown), and the
// suit of the higher of the two; equal ranks give one of the two suits at
// random.
class AutomaticTrump {
public:
    // Two different open-card indices in 0 to 3.
    static std::pair<int, int> drawTwo();
    static int suitOf(CardValue first, CardValue second);
    // The same from a random source of the caller's (a headless arena deal).
    static std::pair<int, int> drawTwo(RandomSource& random);
    static int suitOf(CardValue first, CardValue second, RandomSource& random);

    AutomaticTrump() = delete;
};

}  // namespace vantor
