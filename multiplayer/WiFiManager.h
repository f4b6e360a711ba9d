#pragma once

#include "engine/Component.h"

#include <string>

namespace vantor {

// The lobby's Wi-Fi and hotspot buttons, and the phone's vibration, through
// the platform's switches. Every failure is logged with its operation's
// prefix and answers false; the two buttons also say on screen what came of
// them ("Wi-Fi could not be switched: <reason>").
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

    // Why the last switch failed, in words for the player.
    const std::string& lastFailure() const { return failure_; }

private:
    bool setWifiEnabled(bool enabled);
    void refused(const std::string& operation);
    std::string failure_;
};

}  // namespace vantor
