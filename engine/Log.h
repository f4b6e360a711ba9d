#pragma once

#include "engine/LogSink.h"

#include <memory>
#include <string>
#include <string_view>

namespace vantor {

// The game's log. Lines go to every registered sink. With no sink registered,
// warnings and errors still reach standard error so nothing important is lost
// before the application has set up its sinks; info lines are dropped.
class Log {
public:
    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();

    // "[warning] message", the form every text sink writes.
    static std::string format(LogLevel level, std::string_view message);

    Log() = delete;
};

}  // namespace vantor
