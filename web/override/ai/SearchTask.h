#pragma once

#include "ai/InformationSet.h"
#include "ai/SearchPlayer.h"

#include <chrono>
#include <memory>

namespace vantor::ai {

// One decision of the search in a page without threads: each ready() (the
// caller polls it once a frame) runs the search's steps for a few
// milliseconds, pausing a solve still going at the end of them, so the page
// never stops for much longer than that. It is the desktop's search, paused
// between frames: the same answer for the same view and a fixed count of
// sampled deals.
class SearchTask {
public:
    enum class Kind { Card, Trump };

    // The time a frame gives the search, in seconds.
    static constexpr double kSliceSeconds = 0.008;

    SearchTask(Kind kind, InformationSet view, SearchOptions options);
    ~SearchTask();
    SearchTask(const SearchTask&) = delete;
    SearchTask& operator=(const SearchTask&) = delete;

    bool ready() const;
    // Valid once ready().
    const CardChoice& card() const { return card_; }
    const TrumpChoice& trump() const { return trump_; }
    // Time spent searching (the steps' own, not the frames between).
    double seconds() const { return seconds_; }
    static int running();
    static void waitWhileRunning(std::chrono::seconds limit);

private:
    void slice();

    std::unique_ptr<SearchPlayer::CardSearch> cardSearch_;
    std::unique_ptr<SearchPlayer::TrumpSearch> trumpSearch_;
    bool done_ = false;
    CardChoice card_;
    TrumpChoice trump_;
    double seconds_ = 0;
};

}  // namespace vantor::ai
