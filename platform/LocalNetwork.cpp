/*
 * One string is the whole state: empty means available, and a reset registered at start-up empties
 * it again.
 */
#include "platform/LocalNetwork.h"

#include "engine/StaticRegistry.h"

#include <utility>

namespace vantor {

namespace {

std::string g_reason;  // empty: available

const bool g_resetRegistered = StaticRegistry::add([] { g_reason.clear(); });

}  // namespace

bool LocalNetwork::available() {
    (void)g_resetRegistered;
    return g_reason.empty();
}

const std::string& LocalNetwork::reason() { return g_reason; }

void LocalNetwork::setUnavailable(std::string reason) {
    // An empty reason would read as available, so a general sentence takes its place.
    g_reason = reason.empty() ? std::string("The local network cannot be used here") : std::move(reason);
}

void LocalNetwork::setAvailable() { g_reason.clear(); }

}  // namespace vantor
