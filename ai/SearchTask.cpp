/*
 * Runs one card or trump search on its own thread and keeps a process-wide count of those still
 * unanswered. The constructor raises the count and starts the thread; run() stores the answer,
 * sets done_, then lowers the count and wakes waiters at zero.
 */
#include "ai/SearchTask.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace vantor::ai {

namespace {

// Searches under way; a run waiting for them sleeps on `g_finished`.
std::mutex g_mutex;
std::condition_variable g_finished;
int g_running = 0;

}  // namespace

int SearchTask::running() {
    std::lock_guard lock(g_mutex);
    return g_running;
}

void SearchTask::waitWhileRunning(std::chrono::seconds limit) {
    std::unique_lock lock(g_mutex);
    g_finished.wait_for(lock, limit, [] { return g_running == 0; });
}

SearchTask::SearchTask(Kind kind, InformationSet view, SearchOptions options) {
    options.stop = &stop_;
    {
        // Counted before the thread starts, so a waiter cannot see zero while this search is
        // pending.
        std::lock_guard lock(g_mutex);
        ++g_running;
    }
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
    // Must follow the writes above: a caller that sees true through ready()'s acquire load then
    // sees them too.
    done_.store(true, std::memory_order_release);
    std::lock_guard lock(g_mutex);
    if (--g_running == 0) g_finished.notify_all();
}

}  // namespace vantor::ai
