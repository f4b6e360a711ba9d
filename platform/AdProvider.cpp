/*
 * Holds the one shared provider behind install() and installed(), and registers a reset at static
 * initialisation so that StaticRegistry can empty it again.
 */
#include "platform/AdProvider.h"

#include "engine/StaticRegistry.h"

#include <utility>

namespace vantor {

namespace {
std::shared_ptr<AdProvider> g_provider;

const bool g_resetRegistered = StaticRegistry::add([] { g_provider.reset(); });
}  // namespace

void AdProvider::install(std::shared_ptr<AdProvider> provider) { g_provider = std::move(provider); }

std::shared_ptr<AdProvider> AdProvider::installed() { return g_provider; }

}  // namespace vantor
