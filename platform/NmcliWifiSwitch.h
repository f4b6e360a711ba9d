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
    // The last line nmcli wrote on a refused change, or its exit code.
    std::string lastRefusal() const override { return refusal_; }

    struct Result {
        int exitCode = -1;
        std::string out;
    };
    // Runs program with args; throws when it can't be started. With
    // withErrors its error output is read too (into out), else dropped.
    Result run(const std::vector<std::string>& args, bool withErrors = false) const;

private:
    // A change nmcli was asked for: true when it exited 0, else false with
    // the reason kept for lastRefusal().
    bool change(const std::vector<std::string>& args);
    std::string refusal_;
};

}  // namespace vantor
