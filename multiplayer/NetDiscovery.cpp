/*
 * Keeps the list of games heard on the network, on a host and on a client alike. An announcement
 * either refreshes the listed game with the same address and port or asks for a row of its own.
 * Once the list is full, a separate memory of recent hearings decides whether the newcomer may
 * take the row of a listed game. beforeUpdate drops the games that have fallen silent. Changes to
 * the list or to a row run onGamesChanged at once, from inside these calls.
 */
#include "multiplayer/NetDiscovery.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "profile/PlayerName.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

namespace vantor {

void NetDiscovery::StartBrodasting() {
    Initialize();
    // Only the list is emptied: heardAt_ and heardOrder_ stay, so a host heard just before the
    // restart still counts as heard again.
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

std::uint64_t NetDiscovery::keyOf(const std::string& address, std::uint16_t port) {
    in_addr a{};
    ::inet_pton(AF_INET, address.c_str(), &a);
    return (static_cast<std::uint64_t>(ntohl(a.s_addr)) << 16) | port;
}

bool NetDiscovery::heardLately(std::uint64_t key, double now) const {
    const auto it = heardAt_.find(key);
    return it != heardAt_.end() && now - it->second <= kForgetAfter;
}

// heardAt_ holds the latest time for a key, heardOrder_ one entry per call. A key remembered at 10
// and at 12 has two entries; when the one from 10 leaves, the map says 12, so the key stays known.
// A displaced game is added with its earlier time behind newer entries, which is harmless because
// heardLately checks the age itself.
void NetDiscovery::remember(std::uint64_t key, double now) {
    heardAt_[key] = now;
    heardOrder_.emplace_back(key, now);
    while (!heardOrder_.empty() &&
           (heardOrder_.size() > kMaxRemembered || now - heardOrder_.front().second > kForgetAfter)) {
        // Copied, since pop_front destroys the entry.
        const auto [oldKey, at] = heardOrder_.front();
        heardOrder_.pop_front();
        // Only its latest hearing forgets it.
        if (auto it = heardAt_.find(oldKey); it != heardAt_.end() && it->second == at) heardAt_.erase(it);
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
    const std::uint64_t key = keyOf(fromAddress, announcement.port);
    // Asked before remember, which would make the answer yes for every game.
    const bool again = heardLately(key, now);
    remember(key, now);
    Game game;
    game.address = fromAddress;
    game.port = announcement.port;
    game.name = name;
    game.lastHeard = now;
    game.heardAgain = again;
    if (games_.size() < kMaxGames) {
        heard_.note("Received broadcast from: " + fromAddress + " with the data: " + printable(data), now);
        games_.push_back(std::move(game));
        changed();
        return;
    }
    const auto room = std::min_element(games_.begin(), games_.end(), [](const Game& a, const Game& b) {
        // Games heard once sort before those heard again, and within each group the longest silent
        // comes first. With A heard again at 3, B once at 9 and C once at 7, C gives up its row.
        return a.heardAgain != b.heardAgain ? !a.heardAgain : a.lastHeard < b.lastHeard;
    });
    // Remembered: heard again, it is known for a host that goes on announcing.
    if (!game.heardAgain && room->heardAgain) return;
    heard_.note("Received broadcast from: " + fromAddress + " with the data: " + printable(data), now);
    // (One heard once was remembered as it was heard.)
    if (room->heardAgain) remember(keyOf(room->address, room->port), room->lastHeard);
    // In its place: the rows of the others do not move under a finger.
    *room = std::move(game);
    changed();
}

void NetDiscovery::beforeUpdate() {
    NetworkDiscovery::beforeUpdate();
    const double now = Engine::current().time().unscaledTime();
    heard_.flush(now);
    const auto gone = std::remove_if(games_.begin(), games_.end(),
                                     [now](const Game& g) { return now - g.lastHeard > kForgetAfter; });
    // Without this return the listeners would be told of a change on every update.
    if (gone == games_.end()) return;
    games_.erase(gone, games_.end());
    changed();
}

void NetDiscovery::changed() {
    if (onGamesChanged) onGamesChanged();
}

}  // namespace vantor
