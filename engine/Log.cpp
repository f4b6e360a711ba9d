/*
 * Passes each log line to the registered sinks in the order they were added. One mutex guards both
 * the sink list and the calls into the sinks, so changing the list waits for a line being written.
 * The level shortcuts all go through write.
 */
#include "engine/Log.h"

#include "engine/StderrLogSink.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace vantor {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    // Kept apart from the list, so clearSinks leaves it in place.
    StderrLogSink fallback;
};

// Function-local so that logging from other static initialisers is safe.
LogState& state() {
    // C++ initialises a local static once, even when several threads make the first call together.
    static LogState instance;
    return instance;
}

}  // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }

void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }

void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    // Held while the sinks run, so lines from different threads never
    // interleave inside one sink.
    std::lock_guard lock(s.mutex);
    if (s.sinks.empty()) {
        if (level != LogLevel::Info) {
            s.fallback.write(level, message);
        }
        return;
    }
    for (const auto& sink : s.sinks) {
        sink->write(level, message);
    }
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    if (!sink) {
        return;
    }
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Compares the pointers, so adding the same sink twice does not double its lines.
    if (std::find(s.sinks.begin(), s.sinks.end(), sink) == s.sinks.end()) {
        s.sinks.push_back(std::move(sink));
    }
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, sink);
}

void Log::clearSinks() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

std::string Log::format(LogLevel level, std::string_view message) {
    std::string line;
    const std::string_view name = logLevelName(level);
    // The 3 covers the two brackets and the space: "[info] hi" takes 4 + 2 + 3 = 9 characters.
    line.reserve(name.size() + message.size() + 3);
    line += '[';
    line += name;
    line += "] ";
    line += message;
    return line;
}

}  // namespace vantor
