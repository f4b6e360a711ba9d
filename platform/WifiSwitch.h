#pragma once

#include <memory>
#include <string>

namespace vantor {

// The phone's Wi-Fi radio and hotspot. Each call either answers (a refusal
// by the system is false) or throws std::runtime_error with what went wrong
// (no such system service, the tool missing). One serves the process; the
// default is the desktop's NetworkManager.
class WifiSwitch {
public:
    virtual ~WifiSwitch();
    virtual bool isWifiEnabled() = 0;
    virtual bool setWifiEnabled(bool enabled) = 0;
    // A WPA2 access point named ssid with the pre-shared key; the key never
    // appears on a command line or in a log.
    virtual bool setWifiApEnabled(const std::string& ssid, const std::string& key, bool enabled) = 0;
    // Why the last call answered false, in words for the player ("no Wi-Fi
    // device found"); empty when the switch cannot tell.
    virtual std::string lastRefusal() const { return {}; }

    static WifiSwitch& current();
    // Installs one (tests); null goes back to the default. Returns the old one.
    static std::shared_ptr<WifiSwitch> install(std::shared_ptr<WifiSwitch> wifi);
};

}  // namespace vantor
