// In a page the browser's own answer: navigator.onLine.

#include "platform/NetworkReachability.h"

#include "engine/StaticRegistry.h"

#include <emscripten.h>

#include <optional>

namespace vantor {

namespace {

std::optional<bool> g_fixed;

const bool g_resetRegistered = StaticRegistry::add([] { g_fixed.reset(); });

}  // namespace

bool NetworkReachability::isReachable() { return g_fixed ? *g_fixed : systemCheck(); }

void NetworkReachability::setReachable(bool reachable) { g_fixed = reachable; }

void NetworkReachability::useSystemCheck() { g_fixed.reset(); }

bool NetworkReachability::systemCheck() {
    (void)g_resetRegistered;
    return EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; }) != 0;
}

// No route tables in a browser; kept for the interface.
bool NetworkReachability::hasDefaultRoute(std::string_view, std::string_view) { return false; }

}  // namespace vantor
