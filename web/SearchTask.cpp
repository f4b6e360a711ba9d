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

// Steps until the frame's share is used or the search is over; a step that
// starts just before the share ends may run past it by its own length.
void SearchTask::slice() {
    const auto began = std::chrono::steady_clock::now();
    auto used = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    if (cardSearch_) {
        while (!cardSearch_->done() && used() < kSliceSeconds) cardSearch_->step();
        seconds_ = cardSearch_->seconds();
        if (!cardSearch_->done()) return;
        card_ = cardSearch_->choice();
        cardSearch_.reset();
    } else {
        while (!trumpSearch_->done() && used() < kSliceSeconds) trumpSearch_->step();
        seconds_ = trumpSearch_->seconds();
        if (!trumpSearch_->done()) return;
        trump_ = trumpSearch_->choice();
        trumpSearch_.reset();
    }
    done_ = true;
    --g_running;
}

}  // namespace vantor::ai
