#pragma once

#include "ai/Deal.h"
#include "ai/InformationSet.h"
#include "ai/OpponentReading.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace vantor::ai {

// How long the search may think: a fixed number of sampled deals (the same
// answer for the same view and seed, for tests, the arena and records), or,
// with samples at 0, as many as fit in the time budget.
struct SearchOptions {
    int samples = 0;
    double budgetSeconds = 0.03;
    // By time, no decision runs past this, even inside a sample; with no
    // sample finished by then, fallbackCard is played.
    double limitSeconds = 0.2;
    int fallbackCard = 0;
    int minSamples = 1;  // even when the budget is spent, unless the limit is reached
    int maxSamples = 100;
    std::uint64_t seed = 1;
    // Set from another thread to stop early; the answer is then the best so far.
    const std::atomic<bool>* stop = nullptr;
    // How the other player chooses its cards, when known: each sampled deal
    // then counts as much as it explains the other's plays so far.
    PlayModel opponent;

    // By time with this budget a decision; the limit grows with a budget
    // near or above it, so a long thinking time is honoured, not cut short.
    static SearchOptions byTime(double budgetSeconds);
    // The trump choice from a card decision's options: once a round, so worth
    // ten cards' budget, and held to a deadline like a card.
    SearchOptions forTrump() const;
};

struct CardChoice {
    int cardNumber = 0;  // of the seat's slots, 1 to 15; 0 when it has none
    int samples = 0;
    std::vector<int> candidates;  // the legal card numbers
    std::vector<double> scores;   // mean value of each candidate
};

struct TrumpChoice {
    int suite = 0;  // 1 to 4, or 0 for the automatic choice from the open row
    int samples = 0;
    std::array<double, 5> scores{};  // [0]: the automatic choice, [s]: suit s
};

// The search opponent: it samples the cards its seat cannot see, solves each
// sample with every card known and plays the card that does best over the
// samples. A sample's value is the round's outcome for the seat (a win, a
// draw, a loss, counting the running score carried in), with the tricks
// taken as a small tie-break.
class SearchPlayer {
public:
    static CardChoice chooseCard(const InformationSet& view, const SearchOptions& options);
    // For the trump caller before the open cards are turned: each suit, and
    // the automatic choice (two of the first four open cards, the higher
    // one's suit), over the same samples.
    static TrumpChoice chooseTrump(const InformationSet& view, const SearchOptions& options);

    // The same decisions on the actual deal, every card known: a measuring
    // opponent for the arena that no fair player can be, never a level.
    static CardChoice chooseCardSeeing(const InformationSet& view, const Deal& actual);
    static TrumpChoice chooseTrumpSeeing(const InformationSet& view, const Deal& actual);

    // The card decision over the deals nextDeal hands out, each with the
    // weight of its evidence (false: no more deals).
    static CardChoice chooseCardOver(const InformationSet& view, const SearchOptions& options,
                                     const std::function<bool(Deal&, double&)>& nextDeal);

    // The value of the round ending with the seat at seatTricks tricks.
    static double outcomeValue(const InformationSet& view, int seatTricks);
};

}  // namespace vantor::ai
