#pragma once

#include <array>
#include <cstddef>

// Card numbers name one player's fifteen slots: 1-5 the hand, 6-10 the closed
// row, 11-15 the open row, each row left to right. Open card c lies on closed
// card c - 5. Every table, the computer, the records and the network use these
// numbers, so the arithmetic lives here once.
namespace vantor::rules {

inline constexpr int kRowLength = 5;
inline constexpr int kCardsEach = 15;

enum class TableRow { Hand, Closed, Open };

constexpr bool isCardNumber(int n) { return n >= 1 && n <= kCardsEach; }
constexpr bool isHandCard(int n) { return n >= 1 && n <= 5; }
constexpr bool isClosedCard(int n) { return n >= 6 && n <= 10; }
constexpr bool isOpenCard(int n) { return n >= 11 && n <= 15; }

// The row of a card number (Hand for anything outside 1-15: check first).
constexpr TableRow rowOf(int n) { return isOpenCard(n) ? TableRow::Open : isClosedCard(n) ? TableRow::Closed : TableRow::Hand; }
// Place 0-4 of a card number within its row.
constexpr int placeInRow(int n) { return (n - 1) % kRowLength; }
// The card number of place 0-4 of a row.
constexpr int cardNumber(TableRow row, int place) { return static_cast<int>(row) * kRowLength + place + 1; }
// The closed card an open card lies on, and the open card on a closed one.
constexpr int closedUnder(int openNumber) { return openNumber - kRowLength; }
constexpr int openOver(int closedNumber) { return closedNumber + kRowLength; }

// "hand", "closed", "open": the rows' names in the game records.
constexpr const char* rowName(TableRow row) {
    return row == TableRow::Hand ? "hand" : row == TableRow::Closed ? "closed" : "open";
}

// One run of five cards of the deal: to whom, and which row.
struct DealRun {
    int player;
    TableRow row;
};

// The deal, five cards at a time from the top of the deck: the trump caller's
// hand, the other's hand, the caller's closed row, the other's, then the two
// open rows likewise.
constexpr std::array<DealRun, 6> dealingOrder(int trumpCaller) {
    const int other = 3 - trumpCaller;
    return {{{trumpCaller, TableRow::Hand},
             {other, TableRow::Hand},
             {trumpCaller, TableRow::Closed},
             {other, TableRow::Closed},
             {trumpCaller, TableRow::Open},
             {other, TableRow::Open}}};
}

// Where the deck's card at deckIndex (0-29) goes.
struct DealtSlot {
    int player;
    int cardNumber;
};
constexpr DealtSlot dealtSlot(int trumpCaller, int deckIndex) {
    const DealRun run = dealingOrder(trumpCaller)[static_cast<std::size_t>(deckIndex / kRowLength)];
    return {run.player, cardNumber(run.row, deckIndex % kRowLength)};
}

}  // namespace vantor::rules
