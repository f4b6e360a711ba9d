#pragma once

#include "platform/WifiSwitch.h"

#include <string>
#include <vector>

namespace vantor {

// Wi-Fi and hotspot through NetworkManager's command-line tool, started with
// an argument vector (never a shell). The hotspot's key goes to nmcli in a
// file only this user can read, named on the command line, removed after.
class NmcliWifiSwitch final : public WifiSwitch {
public:
    // The tool to run ("nmcli", found on PATH).
    std::string program = "nmcli";

    bool isWifiEnabled() override;
    bool setWifiEnabled(bool enabled) override;
    bool setWifiApEnabled(const std::string& ssid, const std::string& key, bool enabled) override;

    struct Result {
        int exitCode = -1;
        std::string out;
    };
    // Runs program with args; throws when it can't be started.
    Result run(const std::vector<std::string>& args) const;
};

}  // namespace vantor
