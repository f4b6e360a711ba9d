#pragma once

namespace vantor {

// Whether the device can reach any network, as the phone's connectivity
// service would answer. Until a real check is installed the answer is the
// one last set here, and a new Engine starts with "not reachable", so the
// game always takes its offline paths unless something says otherwise.
class NetworkReachability {
public:
    static bool isReachable();
    static void setReachable(bool reachable);

    NetworkReachability() = delete;
};

}  // namespace vantor
