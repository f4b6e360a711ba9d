/*
 * Switches Wi-Fi and the hotspot through the platform and shows the player the outcome in a toast.
 * Both buttons clear failure_ first, then call a switching method that turns a refusal or an
 * exception into false plus a reason in failure_, which the toast quotes. The hotspot's key is
 * kept in the settings, so it can be reused.
 */
#include "multiplayer/WiFiManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/Vibrator.h"
#include "platform/WifiSwitch.h"
#include "services/Toast.h"

#include <algorithm>
#include <exception>

namespace vantor {

std::string WiFiManager::hotspotKey() {
    SettingsStore& s = Engine::current().settings();
    std::string key = s.getString(kKeySetting);
    // A stored key of another length, or with one character outside a to z, is replaced as a whole
    // and stored again, so the next call finds a valid one.
    const bool valid = key.size() == 10 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (valid) return key;
    key.clear();
    for (int i = 0; i < 10; ++i) key += static_cast<char>('a' + Random::Range(0, 26));
    s.setString(kKeySetting, key);
    return key;
}

bool WiFiManager::isWifiEnabled() {
    try {
        return WifiSwitch::current().isWifiEnabled();
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in isWifiEnabled ") + e.what());
        failure_ = e.what();
        return false;
    }
}

void WiFiManager::refused(const std::string& operation) {
    failure_ = WifiSwitch::current().lastRefusal();
    // Without this text the toast would end at its colon.
    if (failure_.empty()) failure_ = "the system refused";
    Log::warning(operation + " refused: " + failure_);
}

bool WiFiManager::setWifiEnabled(bool enabled) {
    try {
        if (WifiSwitch::current().setWifiEnabled(enabled)) return true;
        refused("setWifiEnabled");
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in setWifiEnabled ") + e.what());
        failure_ = e.what();
    }
    return false;
}

void WiFiManager::EnableWifi() {
    Log::info("Trying to turn on Wi-Fi with setWifiEnabled");
    failure_.clear();
    // Asks for the opposite of the current state; a failed query counts as off, so the request is
    // then to turn on.
    const bool on = !isWifiEnabled();
    if (setWifiEnabled(on))
        Toast::ShowToast(on ? "Wi-Fi is on" : "Wi-Fi is off", Toast::BOTTOM, Toast::MEDIUM);
    else
        Toast::ShowToast("Wi-Fi could not be switched: " + failure_, Toast::BOTTOM, Toast::LONG);
}

bool WiFiManager::setWifiApEnabled(bool enabled) {
    try {
        // Wi-Fi goes off first, whichever way `enabled` points, and the hotspot call follows even
        // when this step is refused.
        if (isWifiEnabled()) setWifiEnabled(false);
        if (WifiSwitch::current().setWifiApEnabled(kSsid, hotspotKey(), enabled)) return true;
        refused("setAPEnabled");
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in setAPEnabled ") + e.what());
        failure_ = e.what();
    }
    return false;
}

void WiFiManager::EnableHotSpot() {
    Log::info("Trying to turn on Hotspot with setWifiApEnabled");
    failure_.clear();
    if (setWifiApEnabled(true))
        Toast::ShowToast(std::string("Hotspot \"") + kSsid + "\" is open", Toast::BOTTOM, Toast::MEDIUM);
    else
        Toast::ShowToast("Could not open a hotspot: " + failure_, Toast::BOTTOM, Toast::LONG);
}

void WiFiManager::vibrate() {
    try {
        Vibrator::current().vibrate(500);
    } catch (const std::exception& e) {
        // Only logged: failure_ keeps the last switch's reason.
        Log::error(std::string("Exception in vibrate ") + e.what());
    }
}

}  // namespace vantor
