#pragma once

#include "engine/Component.h"

#include <string>

namespace vantor {

// The lobby's Wi-Fi and hotspot buttons, and the phone's vibration, through
// the platform's switches. Every failure is logged with its operation's
// prefix and answers false.
class WiFiManager : public Component {
public:
    static constexpr const char* kSsid = "VantorAP";
    // Setting holding the hotspot's key (10 lower-case letters, made on first
    // use); it is never shown or logged.
    static constexpr const char* kKeySetting = "hotspotKey";

    void EnableWifi();
    void EnableHotSpot();
    bool isWifiEnabled();
    bool setWifiApEnabled(bool enabled);
    void vibrate();

    // The stored key, made and stored when missing or not 10 lower-case letters.
    static std::string hotspotKey();

private:
    bool setWifiEnabled(bool enabled);
};

}  // namespace vantor
