/*
 * Turns the state after one frame into the next sleep, and that sleep into a cap on the following
 * frame's time.
 */
#include "frontend/IdlePolicy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {

std::optional<double> IdlePolicy::sleepAllowance(const State& state) {
    if (state.drew || state.frameWaiters || state.loadPending) return std::nullopt;
    double allowance = std::numeric_limits<double>::infinity();
    if (state.nextDeadline) allowance = std::max(0.0, *state.nextDeadline);
    if (state.networkActive) allowance = std::min(allowance, kNetworkPoll);
    return allowance;
}

float IdlePolicy::frameTime(double elapsed, double allowance) {
    if (!(elapsed > 0)) return 0;
    // A 2 s allowance caps at 2.1 s; an infinite one has no deadline to reach, so 0.1 s applies.
    const double limit = std::isfinite(allowance) ? std::max(kMaxFrameTime, allowance + kMaxFrameTime) : kMaxFrameTime;
    return static_cast<float>(std::min(elapsed, limit));
}

}  // namespace vantor
