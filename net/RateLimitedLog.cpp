/*
 * Counts events and writes them as one line: note logs at once when a second has passed since the
 * last line, otherwise flush writes the count later.
 */
#include "net/RateLimitedLog.h"

#include <utility>

namespace vantor {

RateLimitedLog::RateLimitedLog(LogLevel level, Format format) : level_(level), format_(std::move(format)) {}

void RateLimitedLog::note(const std::string& latest, double now) {
    ++unlogged_;
    latest_ = latest;
    if (now >= nextLine_) logNow(now);
}

void RateLimitedLog::flush(double now) {
    if (unlogged_ > 0 && now >= nextLine_) logNow(now);
}

void RateLimitedLog::logNow(double now) {
    Log::write(level_, format_(unlogged_, latest_));
    unlogged_ = 0;
    nextLine_ = now + 1.0;
}

}  // namespace vantor
