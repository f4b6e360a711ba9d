#pragma once

#include <string>

namespace vantor {

// Whether this device may use the local network, which the game between two
// devices needs (the host's announcement, the session). A desktop may; a page
// in a web browser may not, and says so in `reason` when a player asks for
// that game. A new Engine puts back the default (available).
class LocalNetwork {
public:
    static bool available();
    // What the player is told instead of the two-device game; empty while available.
    static const std::string& reason();
    static void setUnavailable(std::string reason);
    static void setAvailable();

    LocalNetwork() = delete;
};

}  // namespace vantor
