#pragma once

#include "engine/LogSink.h"

namespace vantor {

// Writes "[level] message" lines to standard error.
class StderrLogSink final : public LogSink {
public:
    void write(LogLevel level, std::string_view message) override;
};

}  // namespace vantor
