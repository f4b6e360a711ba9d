#pragma once

#include "rules/CardValue.h"
#include "rules/Deck.h"

#include <bit>
#include <cstdint>

// The 30 cards as bits: bit i is the i-th card of the fresh deck order, so a
// suit's cards are one run of bits, lowest rank lowest.
namespace vantor::ai {

using CardMask = std::uint32_t;

inline constexpr CardMask kAllCards = (CardMask{1} << rules::kDeckSize) - 1;

// Bit number of a deck card; -1 for anything else.
constexpr int cardBit(CardValue c) {
    return rules::isDeckCard(c) ? rules::cardFaceIndex(c.suite, c.rank) : -1;
}

constexpr CardValue cardOfBit(int bit) { return rules::freshDeckOrder()[static_cast<std::size_t>(bit)]; }

constexpr CardMask suitMask(int suite) {
    switch (suite) {
        case 1: return CardMask{0x7F};
        case 2: return CardMask{0x7F} << 7;
        case 3: return CardMask{0xFF} << 14;
        case 4: return CardMask{0xFF} << 22;
        default: return 0;
    }
}

constexpr int suitOfBit(int bit) { return bit < 7 ? 1 : bit < 14 ? 2 : bit < 22 ? 3 : 4; }

inline int countCards(CardMask m) { return std::popcount(m); }

inline int lowestBit(CardMask m) { return std::countr_zero(m); }

}  // namespace vantor::ai
