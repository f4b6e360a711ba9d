#include "ai/SearchTask.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vantor::ai {

namespace {

int g_running = 0;

// Each slice samples deals of its own: a fixed step between the slices' seeds.
constexpr std::uint64_t kSeedStep = 0x9e3779b97f4a7c15ULL;

}  // namespace

int SearchTask::running() { return g_running; }

// Nothing runs between the frames of a page: a search advances only when polled.
void SearchTask::waitWhileRunning(std::chrono::seconds) {}

SearchTask::SearchTask(Kind kind, InformationSet view, SearchOptions options)
    : kind_(kind), view_(std::move(view)), options_(options) {
    options_.stop = nullptr;
    ++g_running;
}

SearchTask::~SearchTask() {
    if (!done_) --g_running;
}

bool SearchTask::ready() const {
    // The caller polls once a frame; each poll is one slice of the work.
    if (!done_) const_cast<SearchTask*>(this)->slice();
    return done_;
}

void SearchTask::slice() {
    const auto began = std::chrono::steady_clock::now();
    const bool fixed = options_.samples > 0;
    const int done = kind_ == Kind::Card ? card_.samples : trump_.samples;
    SearchOptions part = options_;
    part.seed = options_.seed + kSeedStep * static_cast<std::uint64_t>(slices_++);
    if (fixed) {
        // A fixed count: as many at a time as one slice holds, a few to start with.
        part.samples = std::min(options_.samples - done, 2);
    } else {
        part.budgetSeconds = std::min(kSliceSeconds, std::max(0.0, options_.budgetSeconds - seconds_));
        part.maxSamples = std::max(1, options_.maxSamples - done);
        part.minSamples = 1;
        // A sample too long for one slice gets a longer one next time, up to
        // what is left of the decision's own limit.
        part.limitSeconds = std::max(0.001, std::min(sliceLimit_, options_.limitSeconds - seconds_));
    }
    int got = 0;
    bool settled = false;  // nothing more to search: one candidate, or no deal to sample
    if (kind_ == Kind::Card) {
        const CardChoice c = SearchPlayer::chooseCard(view_, part);
        got = c.samples;
        if (card_.candidates.empty()) {
            card_.candidates = c.candidates;
            cardSums_.assign(c.candidates.size(), 0.0);
        }
        settled = c.candidates.size() <= 1;
        for (std::size_t i = 0; i < c.scores.size() && i < cardSums_.size(); ++i) cardSums_[i] += c.scores[i] * got;
        card_.samples += got;
    } else {
        const TrumpChoice t = SearchPlayer::chooseTrump(view_, part);
        got = t.samples;
        for (std::size_t s = 0; s < trumpSums_.size(); ++s) trumpSums_[s] += t.scores[s] * got;
        trump_.samples += got;
    }
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (got == 0) sliceLimit_ *= 2;

    const int total = kind_ == Kind::Card ? card_.samples : trump_.samples;
    bool over = settled;
    if (fixed) {
        over = over || total >= options_.samples || got == 0;
    } else {
        const bool budgetSpent = seconds_ >= options_.budgetSeconds && total >= options_.minSamples;
        over = over || budgetSpent || total >= options_.maxSamples || seconds_ >= options_.limitSeconds ||
               (kind_ == Kind::Trump && got == 0);
    }
    if (over) finish();
}

void SearchTask::finish() {
    done_ = true;
    --g_running;
    if (kind_ == Kind::Card) {
        CardChoice& c = card_;
        c.scores.assign(c.candidates.size(), 0.0);
        if (c.candidates.empty()) return;
        c.cardNumber = c.candidates.front();
        if (c.samples == 0) {
            if (std::find(c.candidates.begin(), c.candidates.end(), options_.fallbackCard) != c.candidates.end())
                c.cardNumber = options_.fallbackCard;
            return;
        }
        std::size_t best = 0;
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            c.scores[i] = cardSums_[i] / c.samples;
            if (c.scores[i] > c.scores[best] + 1e-12) best = i;
        }
        c.cardNumber = c.candidates[best];
        return;
    }
    TrumpChoice& t = trump_;
    if (t.samples == 0) return;
    for (std::size_t s = 0; s < t.scores.size(); ++s) t.scores[s] = trumpSums_[s] / t.samples;
    t.suite = 1;
    for (std::size_t s = 2; s <= 4; ++s)
        if (t.scores[s] > t.scores[static_cast<std::size_t>(t.suite)] + 1e-12) t.suite = static_cast<int>(s);
    // Only a real gain over the best suit leaves the trump to the open row.
    if (t.scores[0] > t.scores[static_cast<std::size_t>(t.suite)] + 1e-9) t.suite = 0;
}

}  // namespace vantor::ai
