/*
 * Gives log levels their printed names and defines the sinks' virtual destructor.
 */
#include "engine/LogSink.h"

namespace vantor {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

LogSink::~LogSink() = default;

}  // namespace vantor
