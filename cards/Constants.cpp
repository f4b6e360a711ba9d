#include "cards/Constants.h"

#include <cstdlib>

namespace vantor {

namespace {

// Read on every call so a launcher or a test can change the value at run time.
std::string settingOr(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : std::string(fallback);
}

}  // namespace

std::string Constants::ANDROID_APP_ID() {
    return settingOr("VANTOR_ANDROID_APP_ID", "ca-app-pub-3940256099942544~3347511713");
}

std::string Constants::ANDROID_INTERSTITIAL_ADUNIT_ID() {
    return settingOr("VANTOR_ANDROID_INTERSTITIAL_ADUNIT_ID", "ca-app-pub-3940256099942544/1033173712");
}

std::string Constants::ANDROID_REWARDED_ADUNIT_ID() {
    return settingOr("VANTOR_ANDROID_REWARDED_ADUNIT_ID", "ca-app-pub-3940256099942544/5224354917");
}

}  // namespace vantor
