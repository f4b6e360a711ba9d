/*
 * Waits in ppoll on the caller's descriptors and, where there is one, the X connection, going
 * round until something ends the wait. Each round pumps SDL first, then sleeps for what is left up
 * to one fixed deadline. Descriptor input ends the wait directly, while display input only starts
 * another round, in which SDL decides whether it was an event.
 */
#include "frontend/EventWait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#ifdef VANTOR_HAS_X11
#include <X11/Xlib.h>
#endif

namespace vantor {

namespace {

// The X display connection's descriptor; -1 off X.
int displayDescriptor(SDL_Window* window) {
#ifdef VANTOR_HAS_X11
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it is set before the call below.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

}  // namespace

void EventWait::untilInput(SDL_Window* window, double seconds, const std::vector<int>& descriptors) {
    using Clock = std::chrono::steady_clock;
    // An endless wait becomes a day, which keeps the conversion to clock ticks in range; a
    // negative one becomes 0.
    const double limit = std::isfinite(seconds) ? std::max(seconds, 0.0) : 24.0 * 3600;
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(limit));
    const int display = window ? displayDescriptor(window) : -1;
    std::vector<pollfd> watched;
    // The caller's descriptors go in first, so the check after ppoll can use the same indexes.
    for (int descriptor : descriptors) watched.push_back({descriptor, POLLIN, 0});
    if (display >= 0) watched.push_back({display, POLLIN, 0});
    for (;;) {
        if (window) {
            // What SDL has read from the display already shows only here.
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        }
        const double left = std::chrono::duration<double>(until - Clock::now()).count();
        if (left <= 0) return;
        const double slice = display >= 0 || !window ? left : std::min(left, kSdlCheck);
        const auto nanos = static_cast<long long>(slice * 1e9);
        const timespec timeout{static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
        for (pollfd& p : watched) p.revents = 0;
        // A timeout (0) or an interrupting signal (-1) goes round again; the deadline check ends
        // the wait.
        if (ppoll(watched.data(), watched.size(), &timeout, nullptr) <= 0) continue;
        for (std::size_t i = 0; i < descriptors.size(); ++i)
            if (watched[i].revents != 0) return;
        // Only the display: SDL turns what came into events, or nothing.
    }
}

}  // namespace vantor
