/*
 * Passes button presses on to the platform's Wi-Fi switch and vibrator, turning exceptions into a
 * log line and, where there is a result, false. The hotspot also needs a key, which is kept in the
 * settings so that later calls reuse it.
 */
#include "multiplayer/WiFiManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/Vibrator.h"
#include "platform/WifiSwitch.h"

#include <algorithm>
#include <exception>

namespace vantor {

std::string WiFiManager::hotspotKey() {
    SettingsStore& s = Engine::current().settings();
    std::string key = s.getString(kKeySetting);
    const bool valid = key.size() == 10 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (valid) return key;
    // An invalid stored value is dropped whole before the new letters are appended, and the new
    // key then overwrites it.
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
        return false;
    }
}

bool WiFiManager::setWifiEnabled(bool enabled) {
    try {
        return WifiSwitch::current().setWifiEnabled(enabled);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in setWifiEnabled ") + e.what());
        return false;
    }
}

void WiFiManager::EnableWifi() {
    Log::info("Trying to turn on Wi-Fi with setWifiEnabled");
    // Flips the current state, so with Wi-Fi on this turns it off. A failed query reads as off and
    // leads to a request for on.
    setWifiEnabled(!isWifiEnabled());
}

bool WiFiManager::setWifiApEnabled(bool enabled) {
    try {
        // Wi-Fi goes off first whichever way the hotspot is switched; a failure there is logged
        // and the hotspot call still follows.
        if (isWifiEnabled()) setWifiEnabled(false);
        return WifiSwitch::current().setWifiApEnabled(kSsid, hotspotKey(), enabled);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in setAPEnabled ") + e.what());
        return false;
    }
}

void WiFiManager::EnableHotSpot() {
    Log::info("Trying to turn on Hotspot with setWifiApEnabled");
    setWifiApEnabled(true);
}

void WiFiManager::vibrate() {
    try {
        Vibrator::current().vibrate(500);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in vibrate ") + e.what());
    }
}

}  // namespace vantor
