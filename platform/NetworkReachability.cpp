/*
 * Answers whether a network can be reached from three sources in order: an answer fixed by
 * setReachable(), a cached one less than a second old, then a fresh systemCheck(). The check reads
 * the kernel's route tables as text and looks for a default route, turning to the list of
 * interfaces only when neither table can be opened.
 */
#include "platform/NetworkReachability.h"

#include "engine/Engine.h"

#include "engine/StaticRegistry.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vantor {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT
constexpr double kCacheSeconds = 1;

std::optional<bool> g_fixed;
std::optional<bool> g_cached;
double g_cachedAt = 0;

// The game's clock, so a run stepped faster than real time checks as often
// per game second as a real one; the steady clock only without an engine.
double nowSeconds() {
    if (Engine* engine = Engine::currentOrNull()) return engine->time().unscaledTime();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// g_cachedAt needs no reset: it is not read while g_cached is empty.
const bool g_resetRegistered = StaticRegistry::add([] {
    g_fixed.reset();
    g_cached.reset();
});

std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

// Eight hex digits fit 32 bits. The whole text must be used up, since stoul() would accept "1g" as
// 1.
bool parseHex(const std::string& text, unsigned& out) {
    if (text.empty() || text.size() > 8) return false;
    try {
        std::size_t used = 0;
        out = static_cast<unsigned>(std::stoul(text, &used, 16));
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool allZero(const std::string& hex) { return !hex.empty() && hex.find_first_not_of('0') == std::string::npos; }

bool usable(const std::string& iface, const std::string& flagsHex) {
    // Flags 0003 pass, with the up bit set and the reject bit clear; 0201 is up but rejects, so it
    // fails.
    unsigned flags = 0;
    if (iface == "lo" || !parseHex(flagsHex, flags)) return false;
    return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT,
// under a header line.
bool ipv4Default(std::string_view table) {
    std::istringstream in{std::string(table)};
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        const auto f = fields(line);
        if (f.size() < 8) continue;
        // Only a zero destination with a zero mask matches every address. The length test also
        // drops malformed rows.
        if (allZero(f[1]) && allZero(f[7]) && f[1].size() == 8 && usable(f[0], f[3])) return true;
    }
    return false;
}

// Destination, its prefix length, source, its prefix length, next hop,
// metric, reference count, use, flags, interface; no header.
bool ipv6Default(std::string_view table) {
    std::istringstream in{std::string(table)};
    std::string line;
    while (std::getline(in, line)) {
        const auto f = fields(line);
        if (f.size() < 10) continue;
        // The prefix length, field 1, must be zero too: "::/0" is a default route, while "::/128"
        // is a single address.
        if (f[0].size() == 32 && allZero(f[0]) && allZero(f[1]) && usable(f[9], f[8])) return true;
    }
    return false;
}

std::optional<std::string> readFile(const char* path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

bool interfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // getifaddrs() may list an interface without an address.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        const unsigned flags = a->ifa_flags;
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

bool NetworkReachability::hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    return ipv4Default(ipv4Routes) || ipv6Default(ipv6Routes);
}

bool NetworkReachability::systemCheck() {
    const auto v4 = readFile("/proc/net/route");
    const auto v6 = readFile("/proc/net/ipv6_route");
    // One readable table is enough and the other counts as empty. Readable tables without a
    // default route mean false, whatever the interfaces say.
    if (v4 || v6) return hasDefaultRoute(v4.value_or(""), v6.value_or(""));
    return interfaceUp();
}

bool NetworkReachability::isReachable() {
    if (g_fixed) return *g_fixed;
    const double now = nowSeconds();
    // Cached at 10.0, the answer serves until just before 11.0. A clock behind g_cachedAt, as
    // after a change from one clock to another, also forces a new check.
    if (!g_cached || now < g_cachedAt || now - g_cachedAt >= kCacheSeconds) {
        g_cached = systemCheck();
        g_cachedAt = now;
    }
    return *g_cached;
}

void NetworkReachability::setReachable(bool reachable) { g_fixed = reachable; }

void NetworkReachability::useSystemCheck() {
    g_fixed.reset();
    // Dropped too, so that the next question is checked at once.
    g_cached.reset();
}

}  // namespace vantor
