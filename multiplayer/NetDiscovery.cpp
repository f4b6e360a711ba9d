#include "multiplayer/NetDiscovery.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "profile/PlayerName.h"

#include <algorithm>

namespace vantor {

void NetDiscovery::StartBrodasting() {
    Initialize();
    games_.clear();
    StartAsServer();
    Log::info("broadcast from: Server");
    changed();
}

void NetDiscovery::ListenBrodcasting() {
    Initialize();
    games_.clear();
    StartAsClient();
    Log::info("broadcast from: client");
    changed();
}

const NetDiscovery::Game* NetDiscovery::find(const std::string& address, std::uint16_t port) const {
    for (const Game& g : games_)
        if (g.address == address && g.port == port) return &g;
    return nullptr;
}

void NetDiscovery::markTrouble(const std::string& address, std::uint16_t port, const std::string& why) {
    for (Game& g : games_)
        if (g.address == address && g.port == port && g.trouble != why) {
            g.trouble = why;
            changed();
        }
}

void NetDiscovery::OnReceivedBroadcast(const std::string& fromAddress, const Announcement& announcement,
                                       const std::string& data) {
    const double now = Engine::current().time().unscaledTime();
    const std::string name = PlayerName::bounded(announcement.name);
    for (Game& g : games_) {
        if (g.address != fromAddress || g.port != announcement.port) continue;
        g.lastHeard = now;
        g.heardAgain = true;
        if (g.name != name) {
            g.name = name;
            changed();
        }
        return;
    }
    heard_.note("Received broadcast from: " + fromAddress + " with the data: " + printable(data), now);
    if (games_.size() >= kMaxGames)
        games_.erase(std::min_element(games_.begin(), games_.end(), [](const Game& a, const Game& b) {
            return a.heardAgain != b.heardAgain ? !a.heardAgain : a.lastHeard < b.lastHeard;
        }));
    Game game;
    game.address = fromAddress;
    game.port = announcement.port;
    game.name = name;
    game.lastHeard = now;
    games_.push_back(std::move(game));
    changed();
}

void NetDiscovery::beforeUpdate() {
    NetworkDiscovery::beforeUpdate();
    const double now = Engine::current().time().unscaledTime();
    heard_.flush(now);
    const auto gone = std::remove_if(games_.begin(), games_.end(),
                                     [now](const Game& g) { return now - g.lastHeard > kForgetAfter; });
    if (gone == games_.end()) return;
    games_.erase(gone, games_.end());
    changed();
}

void NetDiscovery::changed() {
    if (onGamesChanged) onGamesChanged();
}

}  // namespace vantor
