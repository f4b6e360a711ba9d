#include "engine/StderrLogSink.h"

#include "engine/Log.h"

#include <cstdio>

namespace vantor {

void StderrLogSink::write(LogLevel level, std::string_view message) {
    // One fwrite per line keeps lines whole when other code also writes to stderr.
    std::string line = Log::format(level, message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace vantor
