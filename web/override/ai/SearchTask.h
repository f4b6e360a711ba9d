#pragma once

#include "ai/InformationSet.h"
#include "ai/SearchPlayer.h"

#include <chrono>

namespace vantor::ai {

// One decision of the search in a page without threads: each ready() (the
// caller polls it once a frame) runs a slice of the search of a few
// milliseconds, so the page never stops for longer than about a frame, and
// the slices' samples are pooled into one answer. The answer follows the
// same rules as the desktop's (the best mean over the samples, the fallback
// card when none finished in time).
class SearchTask {
public:
    enum class Kind { Card, Trump };

    // The longest slice a frame runs, in seconds.
    static constexpr double kSliceSeconds = 0.008;

    SearchTask(Kind kind, InformationSet view, SearchOptions options);
    ~SearchTask();
    SearchTask(const SearchTask&) = delete;
    SearchTask& operator=(const SearchTask&) = delete;

    bool ready() const;
    // Valid once ready().
    const CardChoice& card() const { return card_; }
    const TrumpChoice& trump() const { return trump_; }
    // Time spent searching (the slices' own, not the frames between).
    double seconds() const { return seconds_; }
    static int running();
    static void waitWhileRunning(std::chrono::seconds limit);

private:
    void slice();
    void finish();

    Kind kind_;
    InformationSet view_;
    SearchOptions options_;
    bool done_ = false;
    int slices_ = 0;
    double sliceLimit_ = kSliceSeconds;
    CardChoice card_;
    TrumpChoice trump_;
    std::vector<double> cardSums_;
    std::array<double, 5> trumpSums_{};
    double seconds_ = 0;
};

}  // namespace vantor::ai
