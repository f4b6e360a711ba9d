/*
 * Runs one search decision on its own thread and publishes the answer through an atomic flag,
 * while a process-wide counter tracks the searches in flight. The constructor counts the search
 * and starts the thread, run() stores the result before raising done_, and the destructor raises
 * stop_ and joins, so the thread cannot outlive the members it writes.
 */
#include "ai/SearchTask.h"

#include <chrono>
#include <utility>

namespace vantor::ai {

namespace {

std::atomic<int> g_running{0};

}  // namespace

int SearchTask::running() { return g_running.load(std::memory_order_acquire); }

void SearchTask::waitWhileRunning(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

SearchTask::SearchTask(Kind kind, InformationSet view, SearchOptions options) {
    // Replaces any stop pointer the caller passed, so the destructor's flag is the one the search
    // watches.
    options.stop = &stop_;
    // Counted before the thread exists, so running() already includes this search when the
    // constructor returns.
    g_running.fetch_add(1, std::memory_order_acq_rel);
    thread_ = std::thread([this, kind, view = std::move(view), options] { run(kind, view, options); });
}

SearchTask::~SearchTask() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void SearchTask::run(Kind kind, InformationSet view, SearchOptions options) {
    const auto began = std::chrono::steady_clock::now();
    if (kind == Kind::Card)
        card_ = SearchPlayer::chooseCard(view, options);
    else
        trump_ = SearchPlayer::chooseTrump(view, options);
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Stored last among the results: the release pairs with the acquire in ready(), so a caller
    // that sees true also sees the finished answer and seconds_.
    done_.store(true, std::memory_order_release);
    g_running.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace vantor::ai
