#pragma once

#include "engine/Log.h"

#include <functional>
#include <string>

namespace vantor {

// A log line that a flood must not repeat: the first event is logged at
// once, the rest in at most one line a second with their count and the
// latest of them. The caller passes the clock (real seconds) and calls
// flush() every frame so the last count is said too.
class RateLimitedLog {
public:
    // How one line reads: for one event, `count` is 1.
    using Format = std::function<std::string(int count, const std::string& latest)>;

    RateLimitedLog(LogLevel level, Format format);

    void note(const std::string& latest, double now);
    // Says what is counted once its second is over.
    void flush(double now);
    int unlogged() const { return unlogged_; }

private:
    void logNow(double now);

    LogLevel level_;
    Format format_;
    int unlogged_ = 0;
    double nextLine_ = 0;
    std::string latest_;
};

}  // namespace vantor
