#pragma once

#include "net/NetworkDiscovery.h"
#include "net/RateLimitedLog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantor {

// The lobby's discovery: the host announces itself under its player's name;
// both sides list the games they hear (a host hears the other hosts). The
// list is what the lobby offers to join; nothing here connects.
class NetDiscovery : public NetworkDiscovery {
public:
    // A flood of announcements from many addresses cannot grow the list
    // beyond this: the game heard least recently makes room, one heard only
    // once before one that goes on announcing.
    static constexpr std::size_t kMaxGames = 8;
    // Hosts announce every second; one not heard for this long has gone.
    static constexpr double kForgetAfter = 4.0;

    struct Game {
        std::string address;
        std::uint16_t port = 0;
        std::string name;  // cleaned and bounded; empty when the host sent none
        double lastHeard = 0;
        bool heardAgain = false;  // announced more than once
        // Why joining it failed, shown on its row; empty while untried.
        std::string trouble;
        // What the lobby shows: the name, or the address when there is none.
        std::string shownName() const { return name.empty() ? address : name; }
    };

    // Said whenever a game comes, goes, or changes what its row shows.
    std::function<void()> onGamesChanged;

    void StartBrodasting();
    void ListenBrodcasting();

    // In the order first heard.
    const std::vector<Game>& games() const { return games_; }
    const Game* find(const std::string& address, std::uint16_t port) const;
    // Notes why joining a game failed; the game stays listed.
    void markTrouble(const std::string& address, std::uint16_t port, const std::string& why);

    void beforeUpdate() override;

protected:
    void OnReceivedBroadcast(const std::string& fromAddress, const Announcement& announcement,
                             const std::string& data) override;

private:
    void changed();

    std::vector<Game> games_;
    // A flood of new games heard is one line a second.
    RateLimitedLog heard_{LogLevel::Info, [](int count, const std::string& latest) {
                              if (count == 1) return latest;
                              return "network: discovery: " + std::to_string(count) +
                                     " new games heard in the last second, the latest: " + latest;
                          }};
};

}  // namespace vantor
