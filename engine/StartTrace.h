#pragma once

#include <string_view>

namespace vantor {

// Milestones of start-up on standard error, for finding where the time to
// the first frame goes. Off unless VANTOR_TRACE_START is set; then each
// mark prints "start: <ms> ms <milestone>". When the variable holds the
// wall clock (CLOCK_REALTIME, in nanoseconds) taken just before the exec,
// as `VANTOR_TRACE_START=$(date +%s%N) vantor` does, the times count from
// then, so the loading of the libraries shows too; otherwise from the first
// of the program's static initialisers.
class StartTrace {
public:
    static bool enabled();
    static void mark(std::string_view milestone);
    // Milliseconds since the origin described above.
    static double elapsedMs();

    StartTrace() = delete;
};

}  // namespace vantor
