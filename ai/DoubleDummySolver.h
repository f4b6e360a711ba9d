#pragma once

#include "ai/CardSet.h"
#include "ai/Deal.h"

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <cstdint>
#include <vector>

namespace vantor::ai {

// Solves a deal with every card known: how many of the remaining tricks
// player one takes when both sides play their best. Alpha-beta over the
// tricks, with a transposition table of bounds keyed by the cards left and
// the leader (at the start of a trick, the cards left decide everything
// else: which closed cards are face up follows from which open cards are
// gone), and one move tried per run of equivalent cards.
class DoubleDummySolver {
public:
    // A table of 2^tableBits entries, reused deal after deal.
    explicit DoubleDummySolver(int tableBits = 18);

    // Starts on a new deal: what the table learnt of the last one no longer holds.
    void setDeal(const Deal& deal);

    // Player one's tricks from here to the end. remaining: the cards still on
    // the table; toMove leads when lead is -1, else follows the card lead
    // (already out of remaining), led by the other player.
    int solve(CardMask remaining, int toMove, int lead);

    // The same for each card in candidates (bits of toMove's cards): the
    // result when toMove plays it. Values in the order of the bits.
    // Whether player one takes at least k of the remaining tricks.
    bool atLeast(CardMask remaining, int toMove, int lead, int k);

    // Whether player one takes at least k of the tricks left (the current
    // one counted) once toMove has played card.
    bool atLeastAfter(CardMask remaining, int toMove, int lead, int card, int k);

    std::vector<int> solveEach(CardMask remaining, int toMove, int lead, CardMask candidates);

    // The cards player may play now: its hand, its open cards and the closed
    // cards no longer covered. legal() adds the duty to follow ledSuite (0:
    // leading).
    CardMask playable(int player, CardMask remaining) const;
    // For each card of moves (in bit order), the card whose play it is
    // worth the same as: itself, or the top of the run of touching cards it
    // belongs to, so only one of a run need be solved. lead as for solve().
    std::vector<int> representatives(int player, CardMask moves, CardMask remaining, int lead) const;
    CardMask legal(int player, CardMask remaining, int ledSuite) const;

    // Checked now and then; once it reads true, the solve gives up and its
    // answer means nothing (aborted() says so).
    void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // The same once the clock passes deadline; none by default.
    void setDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) { deadline_ = deadline; }
    bool aborted() const { return aborted_; }
    // A solve that must not hold its caller long: it gives up (aborted() and
    // paused() say so) once the clock passes `at` or after `nodes` more
    // nodes (0: no count), whichever comes first, checked as often as the
    // deadline; every solve after it gives up too, until the next setPause.
    // What the table learnt stays, so the same question asked again, with no
    // new deal between, goes on from about where it stopped.
    void setPause(std::optional<std::chrono::steady_clock::time_point> at, std::uint64_t nodes = 0) {
        pauseAt_ = at;
        pauseNodes_ = nodes ? nodes_ + nodes : 0;
        paused_ = false;
    }
    bool paused() const { return paused_; }
    // The shortcuts that settle a position without searching it (sure
    // tricks, the last trick); on by default. Off, the plain search: the
    // same answers, more nodes.
    void setShortcuts(bool on) { shortcuts_ = on; }
    std::uint64_t nodes() const { return nodes_; }

private:
    struct Entry {
        CardMask remaining = 0;
        std::uint8_t leader = 0;
        std::uint8_t generation = 0;
        std::int8_t lower = 0;
        std::int8_t upper = 0;
        std::int8_t best = -1;
    };

    int search(CardMask remaining, int leader, int alpha, int beta);
    int follow(CardMask remaining, int leader, int lead, int alpha, int beta);
    // Cards whose play changes nothing but the trick itself: hand cards,
    // face-up closed cards and open cards with nothing left under them.
    CardMask plain(int player, CardMask remaining) const;
    // Drops every card of a run of touching plain cards but the highest.
    CardMask distinct(int player, CardMask moves, CardMask present, CardMask remaining) const;
    // tag: the leader at the start of a trick; with a card led, the leader
    // and that card.
    Entry& entry(CardMask remaining, int tag);
    void store(CardMask remaining, int tag, int left, int best, int alpha0, int beta0, int bestMove);
    bool stopNow();
    // Tricks the leader takes for sure by leading, one after another, cards
    // the other cannot beat: trumps above every trump of the other's, and,
    // when the other has no trump left, cards above all of its cards of their suit.
    int sureTricks(int leader, CardMask remaining) const;
    // Player one's tricks when each side holds one card, the leader's led.
    int lastTrick(CardMask remaining, int leader) const;

    Deal deal_;
    std::array<CardMask, rules::kDeckSize> beatenBy_{};  // [lead]: the cards that take it
    std::vector<Entry> table_;
    std::uint64_t mask_;
    std::uint8_t generation_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool aborted_ = false;
    std::optional<std::chrono::steady_clock::time_point> pauseAt_;
    std::uint64_t pauseNodes_ = 0;
    bool paused_ = false;
    bool shortcuts_ = true;
    std::uint64_t nodes_ = 0;
    std::array<CardMask, 2> owned_{};  // every card of each player, wherever it lies
};

}  // namespace vantor::ai
