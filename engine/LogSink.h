#pragma once

#include <string_view>

namespace vantor {

enum class LogLevel { Info, Warning, Error };

// Lower-case name of a level, as it appears in log lines: "info", "warning", "error".
std::string_view logLevelName(LogLevel level);

// Where log lines go. Log serialises calls into its sinks, but a sink may also
// be read from another thread (tests, a log viewer), so sinks that keep state
// guard it themselves. A sink must not log: Log holds its lock while calling it.
class LogSink {
public:
    virtual ~LogSink();

    virtual void write(LogLevel level, std::string_view message) = 0;

protected:
    LogSink() = default;
    LogSink(const LogSink&) = default;
    LogSink& operator=(const LogSink&) = default;
};

}  // namespace vantor
