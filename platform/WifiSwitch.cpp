/*
 * Chooses the Wi-Fi switch callers get: the installed one, or an NmcliWifiSwitch built on first
 * use. Installing swaps the shared pointer and hands the old one back.
 */
#include "platform/WifiSwitch.h"

#include "platform/NmcliWifiSwitch.h"

namespace vantor {

namespace {
std::shared_ptr<WifiSwitch>& installed() {
    static std::shared_ptr<WifiSwitch> wifi;
    return wifi;
}
}  // namespace

WifiSwitch::~WifiSwitch() = default;

WifiSwitch& WifiSwitch::current() {
    if (installed()) return *installed();
    static NmcliWifiSwitch desktop;
    return desktop;
}

std::shared_ptr<WifiSwitch> WifiSwitch::install(std::shared_ptr<WifiSwitch> wifi) {
    auto old = std::move(installed());
    installed() = std::move(wifi);
    return old;
}

}  // namespace vantor
