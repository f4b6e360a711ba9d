#include "platform/NetworkReachability.h"

#include "engine/StaticRegistry.h"

namespace vantor {

namespace {
bool g_reachable = false;

const bool g_resetRegistered = StaticRegistry::add([] { g_reachable = false; });
}  // namespace

bool NetworkReachability::isReachable() { return g_reachable; }

void NetworkReachability::setReachable(bool reachable) { g_reachable = reachable; }

}  // namespace vantor
