#pragma once

#include "rules/CardValue.h"

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace vantor::rules {

inline constexpr int kDeckSize = 30;

// Whether (suite, rank) is one of the 30 cards: ranks 8 to 14 in suits 1 and 2,
// 7 to 14 in suits 3 and 4.
constexpr bool isDeckCard(int suite, int rank) {
    if (suite < 1 || suite > 4) return false;
    const int lowest = suite > 2 ? 7 : 8;
    return rank >= lowest && rank <= 14;
}

constexpr bool isDeckCard(CardValue card) { return isDeckCard(card.suite, card.rank); }

// The deck before shuffling: suit by suit, rank by rank upwards. The card-face
// pictures are laid out in the same order.
constexpr std::array<CardValue, kDeckSize> freshDeckOrder() {
    std::array<CardValue, kDeckSize> deck{};
    std::size_t i = 0;
    for (int suite = 1; suite <= 4; ++suite)
        for (int rank = suite > 2 ? 7 : 8; rank <= 14; ++rank) deck[i++] = CardValue(suite, rank);
    return deck;
}

// Position of (suite, rank) in the fresh order. Suit 4 and every other value
// use the last row's formula, so a non-deck card gets a number too (the undealt
// (0, 0) gets 15); check isDeckCard before trusting it.
constexpr int cardFaceIndex(int suite, int rank) {
    switch (suite) {
        case 1: return rank - 8;
        case 2: return rank - 1;
        case 3: return rank + 7;
        default: return rank + 15;
    }
}

// The dealer's shuffle. randomBelow(index) must return an integer in
// [0, index). Because the partner of position index is always strictly below
// it, the result is one cycle through every position: no card stays where it
// was. A draw outside the range throws std::out_of_range before anything is
// swapped out of bounds; the cards stay a permutation of what they were.
template <class RandomBelow>
void singleCycleShuffle(std::span<CardValue> cards, RandomBelow&& randomBelow) {
    for (std::size_t index = cards.empty() ? 0 : cards.size() - 1; index > 0; --index) {
        const int bound = static_cast<int>(index);
        const int j = randomBelow(bound);
        if (j < 0 || j >= bound)
            throw std::out_of_range("shuffle draw " + std::to_string(j) + " is outside [0, " +
                                    std::to_string(bound) + ")");
        std::swap(cards[index], cards[static_cast<std::size_t>(j)]);
    }
}

}  // namespace vantor::rules
