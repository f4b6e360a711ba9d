#pragma once

#include <string_view>

namespace vantor {

// Whether the device can reach any network, as the phone's connectivity
// service would answer. The desktop's answer is a real check without any
// traffic: a default route (IPv4 or IPv6) that is up, not a reject route
// and not on the loopback interface; where the kernel's route tables cannot
// be read, an interface other than loopback that is up and running with an
// IPv4 or IPv6 address. The answer is cached for a second of game time,
// since the more-games feed asks 50 times a second while offline.
//
// Tests fix the answer with setReachable(); a new Engine goes back to the
// real check.
class NetworkReachability {
public:
    static bool isReachable();
    // A fixed answer from now on, instead of the real check.
    static void setReachable(bool reachable);
    // Back to the real check.
    static void useSystemCheck();

    // The real check, now, uncached.
    static bool systemCheck();
    // Whether the kernel's route tables, in the text of /proc/net/route and
    // /proc/net/ipv6_route, hold a usable default route.
    static bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

    NetworkReachability() = delete;
};

}  // namespace vantor
