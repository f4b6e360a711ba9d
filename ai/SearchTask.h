#pragma once

#include "ai/InformationSet.h"
#include "ai/SearchPlayer.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace vantor::ai {

// One decision of the search on a thread of its own, so the frame loop
// never waits for it: the caller polls ready() once a frame and reads the
// answer then. Destroying the task stops the search and joins the thread.
class SearchTask {
public:
    enum class Kind { Card, Trump };

    SearchTask(Kind kind, InformationSet view, SearchOptions options);
    ~SearchTask();
    SearchTask(const SearchTask&) = delete;
    SearchTask& operator=(const SearchTask&) = delete;

    bool ready() const { return done_.load(std::memory_order_acquire); }
    // Valid once ready().
    const CardChoice& card() const { return card_; }
    const TrumpChoice& trump() const { return trump_; }
    // Wall-clock time the decision took.
    double seconds() const { return seconds_; }
    // Searches started and not yet answered, in the whole process: a run
    // that steps game time faster than the clock (a screenshot run) waits
    // for them, so it shows what a player would see.
    static int running();
    // Waits (on the clock, at most `limit`) until no search is running: what
    // a run that steps game time ahead of the clock does before each frame.
    static void waitWhileRunning(std::chrono::seconds limit);

private:
    void run(Kind kind, InformationSet view, SearchOptions options);

    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    CardChoice card_;
    TrumpChoice trump_;
    double seconds_ = 0;
    std::thread thread_;
};

}  // namespace vantor::ai
