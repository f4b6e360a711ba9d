#include "ai/SearchTask.h"

#include <chrono>

namespace vantor::ai {

namespace {

int g_running = 0;

}  // namespace

int SearchTask::running() { return g_running; }

// Nothing runs between the frames of a page: a search advances only when polled.
void SearchTask::waitWhileRunning(std::chrono::seconds) {}

SearchTask::SearchTask(Kind kind, InformationSet view, SearchOptions options) {
    options.stop = nullptr;
    if (kind == Kind::Card)
        cardSearch_ = std::make_unique<SearchPlayer::CardSearch>(view, options);
    else
        trumpSearch_ = std::make_unique<SearchPlayer::TrumpSearch>(view, options);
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

// Steps until the frame's share is used or the search is over; a solve
// still going at the end of the share pauses and goes on in the next frame.
void SearchTask::slice() {
    const auto began = std::chrono::steady_clock::now();
    const auto until = began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(kSliceSeconds));
    const StepLimit limit{until, 0};
    if (cardSearch_) {
        while (!cardSearch_->done() && std::chrono::steady_clock::now() < until) cardSearch_->step(limit);
        seconds_ = cardSearch_->seconds();
        if (!cardSearch_->done()) return;
        card_ = cardSearch_->choice();
        cardSearch_.reset();
    } else {
        while (!trumpSearch_->done() && std::chrono::steady_clock::now() < until) trumpSearch_->step(limit);
        seconds_ = trumpSearch_->seconds();
        if (!trumpSearch_->done()) return;
        trump_ = trumpSearch_->choice();
        trumpSearch_.reset();
    }
    done_ = true;
    --g_running;
}

}  // namespace vantor::ai
