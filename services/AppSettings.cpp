/*
 * Holds the build's settings, filled at program start and filled again by reload, which is
 * registered with StaticRegistry.
 */
#include "services/AppSettings.h"

#include "engine/StaticRegistry.h"

#include <cstdlib>

namespace vantor {

namespace {

constexpr const char* kGameTitle = "Vantor";
constexpr const char* kPublisherName = "Vantor Games";
constexpr const char* kStoreUrl = "https://play.google.com/store/apps/details?id=com.vantorgames.vantor";

std::string fromEnvironment(const char* name, const char* fallback) {
    // A variable set to an empty text counts as unset and gives the fallback.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace

// The title takes no override. These initial values mirror reload, so a setting added here needs a
// line there too.
std::string AppSettings::gameTitle = kGameTitle;
std::string AppSettings::publisherName = fromEnvironment("VANTOR_PUBLISHER", kPublisherName);
std::string AppSettings::storeUrl = fromEnvironment("VANTOR_STORE_URL", kStoreUrl);

void AppSettings::reload() {
    gameTitle = kGameTitle;
    publisherName = fromEnvironment("VANTOR_PUBLISHER", kPublisherName);
    storeUrl = fromEnvironment("VANTOR_STORE_URL", kStoreUrl);
}

namespace {
const bool g_resetRegistered = StaticRegistry::add(&AppSettings::reload);
}  // namespace

}  // namespace vantor
