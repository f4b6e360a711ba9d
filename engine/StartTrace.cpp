#include "engine/StartTrace.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vantor {

namespace {

long long realtimeNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Origin {
    bool on = false;
    long long ns = 0;
};

// Taken once, at the first use or before main by the initialiser below.
const Origin& origin() {
    static const Origin o = [] {
        Origin r;
        r.ns = realtimeNs();
        const char* env = std::getenv("VANTOR_TRACE_START");
        if (!env || !*env) return r;
        r.on = true;
        long long given = 0;
        const char* end = env + std::strlen(env);
        const auto [p, ec] = std::from_chars(env, end, given);
        // A wall-clock reading of this century from before now; anything
        // else ("1") keeps the process's own start.
        if (ec == std::errc() && p == end && given > 1000000000000000000LL && given <= r.ns) r.ns = given;
        return r;
    }();
    return o;
}

// Early among the static initialisers, so that their cost is in the trace.
[[maybe_unused]] const bool kTaken = (StartTrace::mark("static initialisers"), true);

}  // namespace

bool StartTrace::enabled() { return origin().on; }

double StartTrace::elapsedMs() { return static_cast<double>(realtimeNs() - origin().ns) / 1e6; }

void StartTrace::mark(std::string_view milestone) {
    if (!enabled()) return;
    std::fprintf(stderr, "start: %7.1f ms %.*s\n", elapsedMs(), static_cast<int>(milestone.size()), milestone.data());
}

}  // namespace vantor
