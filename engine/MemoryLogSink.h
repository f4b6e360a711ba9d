#pragma once

#include "engine/LogSink.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Keeps every line in memory so tests can assert on what was logged.
class MemoryLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;

        bool operator==(const Entry&) const = default;
    };

    void write(LogLevel level, std::string_view message) override;

    // A copy, so it stays valid while other threads keep logging.
    std::vector<Entry> entries() const;

    // Whether any entry's message contains the text.
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;

    // How many entries' messages contain the text.
    std::size_t count(std::string_view text) const;
    std::size_t count(LogLevel level, std::string_view text) const;

    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace vantor
