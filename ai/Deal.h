#pragma once

#include "ai/CardSet.h"
#include "rules/CardNumbers.h"

#include <array>

namespace vantor::ai {

// Every card still on the table in its place, for the perfect-information
// search: one sample of what a seat cannot see, or the real table in tests.
// Players are indexed 0 (player one) and 1 (player two). A slot without a
// card holds -1; cards are bits of CardSet.
struct Deal {
    struct Rows {
        CardMask hand = 0;
        std::array<int, 5> closed{-1, -1, -1, -1, -1};
        std::array<int, 5> open{-1, -1, -1, -1, -1};

        // Puts the card of bit `bit` into the slot of card number n.
        void put(int n, int bit) {
            const auto at = static_cast<std::size_t>(rules::placeInRow(n));
            switch (rules::rowOf(n)) {
                case rules::TableRow::Hand: hand |= CardMask{1} << bit; break;
                case rules::TableRow::Closed: closed[at] = bit; break;
                case rules::TableRow::Open: open[at] = bit; break;
            }
        }
    };
    std::array<Rows, 2> rows;
    int trump = 0;

    CardMask cards() const {
        CardMask m = 0;
        for (const Rows& r : rows) {
            m |= r.hand;
            for (int c : r.closed)
                if (c >= 0) m |= CardMask{1} << c;
            for (int c : r.open)
                if (c >= 0) m |= CardMask{1} << c;
        }
        return m;
    }
};

}  // namespace vantor::ai
