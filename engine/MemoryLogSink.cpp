/*
 * Appends each line to a vector and searches it on request, with one mutex around every access so
 * that threads may write and read at once.
 */
#include "engine/MemoryLogSink.h"

#include <algorithm>

namespace vantor {

void MemoryLogSink::write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    // The message is copied, since the view may refer to a buffer that ends with the caller.
    entries_.push_back(Entry{level, std::string(message)});
}

std::vector<MemoryLogSink::Entry> MemoryLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Takes no lock itself: count locks the mutex, and a std::mutex must not be locked twice by one
// thread.
bool MemoryLogSink::contains(std::string_view text) const { return count(text) > 0; }

bool MemoryLogSink::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

std::size_t MemoryLogSink::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        // The match is case-sensitive, and an empty text matches every entry.
        return entry.message.find(text) != std::string::npos;
    }));
}

std::size_t MemoryLogSink::count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    }));
}

void MemoryLogSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace vantor
