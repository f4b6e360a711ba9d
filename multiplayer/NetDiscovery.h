#pragma once

#include "net/NetworkDiscovery.h"
#include "net/RateLimitedLog.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantor {

// The lobby's discovery: the host announces itself under its player's name;
// both sides list the games they hear (a host hears the other hosts). The
// list is what the lobby offers to join; nothing here connects.
class NetDiscovery : public NetworkDiscovery {
public:
    // A flood of announcements from many addresses cannot grow the list
    // beyond this: the game heard least recently makes room, on its row, one
    // heard only once before one that goes on announcing (which a game heard
    // once never pushes out).
    static constexpr std::size_t kMaxGames = 8;
    // Games heard lately, listed or not, so a host that announces again is
    // known for one even when a flood left no room for it the first time.
    // A flood of ten thousand a second still reaches a second.
    static constexpr std::size_t kMaxRemembered = 16384;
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

    // In the order first heard; a game that makes room for another leaves
    // its row to it.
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
    static std::uint64_t keyOf(const std::string& address, std::uint16_t port);
    bool heardLately(std::uint64_t key, double now) const;
    void remember(std::uint64_t key, double now);

    std::vector<Game> games_;
    std::unordered_map<std::uint64_t, double> heardAt_;
    std::deque<std::pair<std::uint64_t, double>> heardOrder_;  // oldest first
    // A flood of new games heard is one line a second.
    RateLimitedLog heard_{LogLevel::Info, [](int count, const std::string& latest) {
                              if (count == 1) return latest;
                              return "network: discovery: " + std::to_string(count) +
                                     " new games heard in the last second, the latest: " + latest;
                          }};
};

}  // namespace vantor
