#pragma once

#include "ai/Deal.h"
#include "ai/DealSampler.h"
#include "ai/DoubleDummySolver.h"
#include "ai/InformationSet.h"
#include "ai/OpponentReading.h"
#include "rules/Deck.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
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

// How long one step of a search may hold its caller: a solve still going
// at `until`, or after `nodes` nodes (0: no count), pauses, and the next
// step goes on with it. By default a step runs its solve to the end.
struct StepLimit {
    std::optional<std::chrono::steady_clock::time_point> until;
    std::uint64_t nodes = 0;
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
    class CardSearch;
    class TrumpSearch;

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

// One card decision, resumable between its steps: each step() solves one
// candidate card of the sampled deal at hand (near the end, where the exact
// count is cheap, all of them at once), so a caller without threads can
// spread the decision over frames. chooseCard runs one to the end at once;
// stepped with pauses, it gives the same answer. The time budget and limit
// count the steps' own time, not the pauses.
class SearchPlayer::CardSearch {
public:
    using DealSource = std::function<bool(Deal&, double&)>;

    // Over deals sampled for the view, as chooseCard.
    CardSearch(const InformationSet& view, const SearchOptions& options);
    // Over the deals nextDeal hands out, as chooseCardOver.
    CardSearch(const InformationSet& view, const SearchOptions& options, DealSource nextDeal);
    CardSearch(const CardSearch&) = delete;
    CardSearch& operator=(const CardSearch&) = delete;

    // One step of the search; nothing once done().
    void step(const StepLimit& limit = {});
    bool done() const { return done_; }
    // The answer once done().
    const CardChoice& choice() const { return choice_; }
    // Time spent in the steps so far.
    double seconds() const { return spent_; }

private:
    // The decision's question, the same for every deal it is asked of.
    struct Question {
        const InformationSet* view = nullptr;
        int seatIndex = 0;
        int lead = -1;
        CardMask candidates = 0;
        CardMask remaining = 0;
        int tricksLeft = 0;
        int seatSoFar = 0;
        bool exact = false;
        int winNeed = 0;   // tricks still to take for a win
        int drawNeed = 0;  // and for a draw
    };
    using DealKey = std::array<int, 22>;
    void begin();
    bool moreSamples() const;
    void startSample();
    void solveNext();
    void endSample(std::vector<double> values);
    void finish();

    InformationSet view_;
    SearchOptions options_;  // the budget and limit of this trick
    DealSource nextDeal_;
    std::optional<DealSampler> sampler_;
    std::mt19937_64 random_;
    std::map<DealKey, double> weighed_;

    CardChoice choice_;
    Question q_;
    std::vector<std::size_t> slotOfValue_;  // values come in bit order; each one's candidate
    std::unique_ptr<DoubleDummySolver> solver_;
    // Values of deals already solved, with whether margins were asked.
    std::map<DealKey, std::pair<bool, std::vector<double>>> solved_;
    double weights_ = 0;
    double spent_ = 0;
    bool done_ = false;

    // The deal at hand, while its candidates are solved one a step.
    bool inSample_ = false;
    DealKey key_{};
    double weight_ = 1.0;
    bool margins_ = false;
    std::vector<int> reps_;   // each candidate's representative, in bit order
    CardMask toSolve_ = 0;    // representatives still to be valued
    CardMask toWiden_ = 0;    // and, with margins, to be asked their margin
    double best_ = 0;
    std::array<double, rules::kDeckSize> valueOf_{};
    int pauses_ = 0;  // of the solve at hand
};

// The trump choice, resumable the same way: each step() solves one suit of
// the sampled deal at hand.
class SearchPlayer::TrumpSearch {
public:
    TrumpSearch(const InformationSet& view, const SearchOptions& options);
    TrumpSearch(const TrumpSearch&) = delete;
    TrumpSearch& operator=(const TrumpSearch&) = delete;

    void step(const StepLimit& limit = {});
    bool done() const { return done_; }
    const TrumpChoice& choice() const { return choice_; }
    double seconds() const { return spent_; }

private:
    void finish();

    SearchOptions options_;
    DealSampler sampler_;
    std::mt19937_64 random_;
    std::unique_ptr<DoubleDummySolver> solver_;
    int seatIndex_ = 0;
    int winAt_ = 0;
    int drawAt_ = 0;
    TrumpChoice choice_;
    std::array<double, 5> sums_{};
    double spent_ = 0;
    bool done_ = false;

    Deal deal_;
    int suite_ = 0;  // the next suit of deal_ to solve; 0: a new deal is due
    bool suiteSet_ = false;  // the solver is on deal_ with that suit trump
    std::array<double, 5> values_{};
    int pauses_ = 0;
};

}  // namespace vantor::ai
