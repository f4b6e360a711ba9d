/*
 * Runs the lobby around a network session: hosting, looking for hosts, joining one from the list
 * or by typed address, and leaving when the session ends. state_ steers it: hosting goes from Idle
 * to Hosting, joining through Looking or straight to Connecting, and the start of the set-up moves
 * either side to SettingUp. The same event is handled differently by state: a lost connection in
 * SettingUp leads to the menu, elsewhere back to the idle lobby. picked_ marks an attempt made
 * from the list, whose failure returns to Looking instead of Idle.
 */
#include "multiplayer/NetManager.h"

#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "multiplayer/NetDiscovery.h"
#include "multiplayer/Player.h"
#include "multiplayer/SetupScene.h"
#include "net/Ipv4Address.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"
#include "profile/PlayerName.h"
#include "services/Toast.h"

#include <stdexcept>

namespace vantor {

namespace {

// The range is tested on the 32-bit value, before narrowing: 70000 cast to 16 bits would pass for
// port 4464.
std::uint16_t portSetting(std::string_view key, std::uint16_t fallback) {
    const std::int32_t v = Engine::current().settings().getInt(key, fallback);
    if (v < 1 || v > 65535) {
        Log::warning("network: setting " + std::string(key) + " = " + std::to_string(v) + " is not a port; using " +
                     std::to_string(fallback));
        return fallback;
    }
    return static_cast<std::uint16_t>(v);
}

}  // namespace

void NetManager::awake() {
    // Both machines must have the same networked classes before they meet.
    Player::registerNetworkClass();
    SetupScene::registerNetworkClass();
    playerAssetId = Player::kAssetId;
    sessionPort = portSetting(kSessionPortKey, kDefaultSessionPort);
    discoveryPort = portSetting(kDiscoveryPortKey, kDefaultDiscoveryPort);
    const std::string b = Engine::current().settings().getString(kBroadcastAddressKey, "255.255.255.255");
    if (isIpv4Address(b))
        broadcastAddress = b;
    else
        Log::warning("network: setting " + std::string(kBroadcastAddressKey) + " is not an IPv4 address; using " +
                     broadcastAddress);
    const std::int32_t grace = Engine::current().settings().getInt(kGraceKey, kDefaultGraceSeconds);
    if (grace >= 1 && grace <= 3600)
        graceSeconds = grace;
    else
        Log::warning("network: setting " + std::string(kGraceKey) + " = " + std::to_string(grace) +
                     " is not 1 to 3600 seconds; using " + std::to_string(kDefaultGraceSeconds));
    NetworkManager::awake();
}

// Wires the lobby to discovery, the set-up object and the match controller. Each callback holds a
// Ptr to this manager and tests it before use; onDestroy takes back only the one given to
// discovery, so the others depend on that test.
void NetManager::start() {
    if (NetDiscovery* d = discovery())
        d->onGamesChanged = [self = Ptr<NetManager>(this)] {
            if (self) self->gamesChanged();
        };
    // The set-up object belongs to the table, built beside the lobby.
    if (!SetupSceneObj) SetupSceneObj = Engine::current().find("SetupScene");
    if (auto* setup = SetupSceneObj ? SetupSceneObj->getComponent<SetupScene>() : nullptr) {
        setup->onLobbyStarting = [self = Ptr<NetManager>(this)] {
            if (!self) return;
            // From here a lost connection counts as a lost match, and silent peers may have their
            // seat held.
            self->state_ = State::SettingUp;
            self->handPlayersToMatch();
            self->DisableAllButtons();
            if (self->title) self->title->setActive(false);
            self->setStatus("Starting the game...");
        };
    }
    if (auto* gc = MultiPlayerGameController::instance.get()) {
        gc->onGameStarting = [self = Ptr<NetManager>(this)] {
            // The state is tested so that a message about a lost connection, shown after the
            // return to Idle, is not wiped.
            if (self && self->state_ == State::SettingUp) self->setStatus("");
        };
        gc->onPlayerGone = [self = Ptr<NetManager>(this)] {
            if (self) self->connectionLost("A player left the table");
        };
        gc->onMatchOver = [self = Ptr<NetManager>(this)](const std::string& message) {
            if (self) self->connectionLost(message);
        };
        gc->graceSeconds = [self = Ptr<NetManager>(this)] {
            return self ? self->graceSeconds : static_cast<double>(kDefaultGraceSeconds);
        };
        gc->onPeerGaveUp = [self = Ptr<NetManager>(this)] {
            if (self) self->peerGaveUp();
        };
    }
    showIdle();
}

// Does nothing until both players exist on this machine, so the controller is never given half a
// pair.
void NetManager::handPlayersToMatch() {
    Player* one = Player::numbered(1);
    Player* two = Player::numbered(2);
    if (!one || !two) return;
    if (auto* gc = MultiPlayerGameController::instance.get()) gc->setPlayers(one, two);
}

void NetManager::onDestroy() {
    if (NetDiscovery* d = discovery()) d->onGamesChanged = nullptr;
    NetworkManager::onDestroy();
}

void NetManager::update() {
    if (!pickPending_) return;
    // Cleared before picking, because a join that fails at once sets it again through pickFailed.
    // Each further try then waits for a later update instead of nesting inside the failed one.
    pickPending_ = false;
    pickNext();
}

// Looked up on each call and null when the object has no such component, which is why callers test
// it.
NetDiscovery* NetManager::discovery() const { return gameObject().getComponent<NetDiscovery>(); }

std::string NetManager::statusText() const { return DisplaText ? DisplaText->text : std::string(); }

// An empty text also hides the line; the next text that is not empty brings it back.
void NetManager::setStatus(const std::string& text) {
    if (!DisplaText) return;
    DisplaText->text = text;
    DisplaText->gameObject().setActive(!text.empty());
}

void NetManager::show(GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

void NetManager::stopSession() {
    // Done before the test for an active session, since a device that is only looking for hosts
    // runs discovery without a session.
    if (NetDiscovery* d = discovery()) d->StopBroadcast();
    if (!isNetworkActive()) return;
    try {
        StopHost();
        StopClient();
    } catch (const std::exception& e) {
        Log::info(std::string("Cancle Exception ") + e.what());
    }
}

// Leaves the status line alone, so a caller that has something to say sets its message separately.
void NetManager::showIdle() {
    state_ = State::Idle;
    picked_.reset();
    pickPending_ = false;
    if (title) title->setActive(true);
    show(cancle.get(), false);
    showChoices(true);
    showGames();
}

std::string NetManager::rowText(const NetDiscovery& discovery, std::size_t row) {
    const NetDiscovery::Game& g = discovery.games().at(row);
    std::string text = g.name.empty() ? std::string() : g.name + "   ";
    text += g.address;
    // Only hosts sharing one machine need the port to be told apart.
    if (g.port != kDefaultSessionPort) text += ":" + std::to_string(g.port);
    if (!g.trouble.empty()) text += " (" + g.trouble + ")";
    return text;
}

// Brings the rows and the offer to join another host in line with the list and state_. It is
// called after changes to either, and hides whatever does not fit the present state.
void NetManager::showGames() {
    NetDiscovery* d = discovery();
    const bool joining = d && (state_ == State::Looking || state_ == State::Connecting) && d->isClient();
    for (std::size_t i = 0; i < gameRows.size(); ++i) {
        GameObject* row = gameRows[i].get();
        if (!row) continue;
        // With fewer games than rows the spare rows are hidden; games beyond the last row are not
        // shown, though pickNext still considers them.
        const bool shown = joining && i < d->games().size();
        if (shown)
            if (Text* label = row->getComponentInChildren<Text>(true)) label->text = rowText(*d, i);
        row->setActive(shown);
    }
    // Only the first game in the list is offered, the same one JoinOtherHost takes.
    const NetDiscovery::Game* other =
        d && state_ == State::Hosting && d->isServer() && !d->games().empty() ? &d->games().front() : nullptr;
    if (otherHostText) {
        otherHostText->text = other ? other->shownName() + " is also hosting a game here. Join it instead?" : "";
        otherHostText->gameObject().setActive(other != nullptr);
    }
    show(otherHostJoin.get(), other != nullptr);
}

void NetManager::gamesChanged() {
    showGames();
    if (state_ != State::Looking) return;
    NetDiscovery* d = discovery();
    const std::string now = statusText();
    // Only the two standing prompts are swapped for each other, so a message such as the one
    // naming a host that did not answer survives later changes to the list.
    if (now == kLooking || now == kPickAGame) setStatus(d && !d->games().empty() ? kPickAGame : kLooking);
    if (joinFirstAnswering) pickNext();
}

// Joins the first listed game that has no trouble noted and, when joinOnlyName is set, bears
// exactly that name. As a failed game carries its trouble while it stays listed, automatic joining
// moves on to the next one instead of trying the same host over and over.
void NetManager::pickNext() {
    NetDiscovery* d = discovery();
    if (!d || !d->isClient() || state_ != State::Looking) return;
    for (const NetDiscovery::Game& g : d->games()) {
        if (!g.trouble.empty() || (!joinOnlyName.empty() && g.name != joinOnlyName)) continue;
        // Copied: connecting may change the list.
        const NetDiscovery::Game game = g;
        joinGame(game.address, game.port, game.shownName());
        return;
    }
}

// A row with trouble noted is accepted here, unlike in pickNext, so the player can try a failed
// host again by hand.
void NetManager::JoinListed(std::size_t row) {
    NetDiscovery* d = discovery();
    if (!d || !d->isClient() || (state_ != State::Looking && state_ != State::Connecting)) return;
    // The list may have shrunk since the row was drawn.
    if (row >= d->games().size()) return;
    const NetDiscovery::Game game = d->games()[row];
    joinGame(game.address, game.port, game.shownName());
}

void NetManager::joinGame(const std::string& address, std::uint16_t port, const std::string& label) {
    // Another row picked while one is still being tried: that try ends.
    if (state_ == State::Connecting) StopClient();
    // Set before connecting: a client that fails to start reports it from within connectTo, and
    // the failure handler reads picked_ to choose between the list and the idle lobby.
    picked_ = Picked{address, port};
    Log::info("network: joining " + label + " at " + address + ":" + std::to_string(port));
    connectTo(address, port, label);
}

void NetManager::JoinOtherHost() {
    NetDiscovery* d = discovery();
    if (!d || state_ != State::Hosting || !d->isServer() || d->games().empty()) return;
    // Copied before Join, which empties the list when it starts listening.
    const NetDiscovery::Game game = d->games().front();
    Join();
    // Join falls back to Idle when listening cannot start; its error message then stays on show.
    if (state_ == State::Looking) joinGame(game.address, game.port, game.shownName());
}

// Returns to the list after a picked game failed or refused. picked_ must be set, as both callers
// check.
void NetManager::pickFailed(const std::string& why, const std::string& status) {
    NetDiscovery* d = discovery();
    const Picked failed = *picked_;
    picked_.reset();
    // Comes before the change of state: marking the row runs gamesChanged at once, which in
    // Looking could start the next join in the middle of this one's failure.
    if (d) d->markTrouble(failed.address, failed.port, why);
    state_ = State::Looking;
    setStatus(status);
    showGames();
    // Left to the next update, so a new client is not started from inside the handler that reports
    // the old one's end.
    if (joinFirstAnswering) pickPending_ = true;
}

void NetManager::showChoices(bool shown) {
    show(host.get(), shown);
    show(join.get(), shown);
    show(joinAddress.get(), shown);
    if (addressField) addressField->gameObject().setActive(shown);
    show(wifiButtons.get(), shown);
}

void NetManager::SetPortAndAddress() {
    networkAddress = "localhost";
    networkPort = sessionPort;
}

void NetManager::HostGame() {
    show(cancle.get(), true);
    stopSession();
    SetPortAndAddress();
    // Each hosting starts its own numbering, so the host is player one again.
    firstPlayerJoined = false;
    // Both are reset before StartHost, so a player added while it runs is already counted from
    // zero.
    clientCount = 0;
    if (!StartHost()) {
        showIdle();
        setStatus("Can't host on port " + std::to_string(networkPort) + ": " + lastError());
        return;
    }
    if (NetDiscovery* d = discovery()) {
        d->broadcastPort = discoveryPort;
        d->broadcastAddress = broadcastAddress;
        // The port being hosted on goes out with the announcement, so joiners connect to it rather
        // than to their own setting.
        d->sessionPort = networkPort;
        // Announced by name once the player has one.
        const std::string name = PlayerName::bounded(Engine::current().settings().getString("UeserName"));
        // With an empty name the other devices show this host's address instead.
        d->hostName = PlayerName::isStorable(name) && name != PlayerName::kUnnamed ? name : std::string();
        d->StartBrodasting();
    }
    state_ = State::Hosting;
    showChoices(false);
    setStatus("Waiting for the other player...");
    showGames();
}

// Opens no session, only listens for announcements; the connection is made later by a picked row
// or by pickNext.
void NetManager::Join() {
    show(cancle.get(), true);
    stopSession();
    networkPort = sessionPort;
    picked_.reset();
    pickPending_ = false;
    NetDiscovery* d = discovery();
    if (d) {
        d->broadcastPort = discoveryPort;
        d->ListenBrodcasting();
        // Listening reports no result of its own, so a failed start is seen by discovery not
        // having become a client.
        if (!d->isClient()) {
            showIdle();
            setStatus("Can't look for a host: " + d->lastError());
            return;
        }
    }
    // Set after listening has begun, so the change reported by emptying the list does not yet
    // count as one heard while looking.
    state_ = State::Looking;
    showChoices(false);
    setStatus(kLooking);
    showGames();
}

void NetManager::JoinByAddress() { JoinAddress(addressField ? addressField->text() : std::string()); }

void NetManager::JoinAddress(const std::string& address) {
    // Tested before anything is stopped, so a mistyped address leaves the lobby as it was.
    if (!isIpv4Address(address)) {
        setStatus("Type the host's address, like 192.168.1.20");
        return;
    }
    show(cancle.get(), true);
    stopSession();
    // Forgotten so that a failure of this attempt ends in the idle lobby and is not noted against
    // a listed game.
    picked_.reset();
    pickPending_ = false;
    showChoices(false);
    // The typed text holds an address only, so this machine's own session port is used.
    connectTo(address, sessionPort, address);
}

void NetManager::connectTo(const std::string& address, std::uint16_t port, const std::string& label) {
    networkAddress = address;
    networkPort = port;
    state_ = State::Connecting;
    if (!StartClient()) {
        // The handler has already set the state and the message; returning here keeps "Connecting
        // to" from overwriting them.
        OnClientConnectFailed(lastError());
        return;
    }
    setStatus("Connecting to " + label + "...");
    showGames();
}

void NetManager::Cancle() {
    if (DisplaText) DisplaText->gameObject().setActive(false);
    show(cancle.get(), false);
    try {
        if (NetDiscovery* d = discovery()) d->StopBroadcast();
        StopHost();
        StopClient();
        // Reached only when neither stop throws; after an exception the player stays in this
        // scene, with the idle lobby shown below.
        toMenu();
    } catch (const std::exception& e) {
        Log::info(std::string("Cancle Exception ") + e.what());
    }
    showIdle();
}

void NetManager::DisableAllButtons() {
    showChoices(false);
    show(cancle.get(), false);
    for (const Ptr<GameObject>& row : gameRows) show(row.get(), false);
    if (otherHostText) otherHostText->gameObject().setActive(false);
    show(otherHostJoin.get(), false);
}

// ---- the session's events ----------------------------------------------------------

std::optional<std::string> NetManager::OnServerConnect(const NetConnectionRef&) {
    // Once the second player exists a third device is told at once instead
    // of waiting. Until then any device may say hello: the first to ask for
    // a player is it, and the session drops one that never asks.
    if (state_ != State::Hosting || clientCount >= 2) return std::string(kFullGame);
    // No text means the device is let in; a text is the reason for turning it away.
    return std::nullopt;
}

void NetManager::OnServerAddPlayer(const NetConnectionRef& connection, int playerControllerId) {
    // Tested again here because several devices may have connected while only the host had a
    // player. If B and C are both waiting, the first to ask makes the count 2 and the other is
    // dismissed.
    if (clientCount >= 2) {
        session().dismiss(connection, kFullGame);
        return;
    }
    GameObject* object = makePlayer();
    Player* player = object ? object->getComponent<Player>() : nullptr;
    if (!player) {
        Log::error("network: the player template has no Player");
        return;
    }
    std::string message;
    if (firstPlayerJoined) {
        player->setPlayerID(2);
        message = "Second Player Is Joined Now";
    } else {
        firstPlayerJoined = true;
        player->setPlayerID(1);
        message = "First Player Has been Joined";
    }
    // The later handlers for leaving, holding and resuming find a player by comparing this
    // reference.
    player->NetCon = connection;
    Log::info(message);
    ++clientCount;
    session().addPlayerForConnection(connection, *object, playerControllerId);
    // The host's own player makes the count 1 and nothing more happens; the second makes it 2,
    // which closes the game to others and starts the set-up.
    if (clientCount == 2) {
        // The devices still waiting would see the match's every call.
        for (const NetConnectionRef& other : session().connections())
            if (other != connection && !other->isLocal()) session().dismiss(other, kFullGame);
        Log::info("calling RpcSetup");
        if (auto* setup = SetupSceneObj ? SetupSceneObj->getComponent<SetupScene>() : nullptr)
            setup->CallRpcSetup();
        else
            Log::error("network: no SetupScene on the lobby's set-up object");
    }
}

void NetManager::OnServerDisconnect(const NetConnectionRef& connection) {
    // The host's own local connection ending is no player leaving.
    if (!connection || connection->isLocal()) return;
    // A device without a player (one that never asked, or came too late)
    // leaving changes nothing for the game.
    const bool hadPlayer = [&] {
        for (int id : {1, 2})
            if (Player* p = Player::numbered(id); p && p->NetCon == connection) return true;
        return false;
    }();
    if (!hadPlayer) {
        Log::info("network: " + connection->address() + " left without a player");
        return;
    }
    // The joining player's object goes with its connection; only the host's
    // own one counts from here.
    if (clientCount > 1) --clientCount;
    connectionLost("The other player has left");
}

// Agrees to keep a silent device's seat only during a match that is not already being left, and
// only for player two, since player one is the host itself. The controller is told how long to
// wait; if the peer stays away, its onPeerGaveUp leads to peerGaveUp.
bool NetManager::OnServerHold(const NetConnectionRef& connection) {
    auto* gc = MultiPlayerGameController::instance.get();
    Player* two = Player::numbered(2);
    if (state_ != State::SettingUp || leavingMatch_ || !gc || !two || two->NetCon != connection) return false;
    heldSeat_ = connection;
    gc->peerSilent(graceSeconds);
    return true;
}

// Moves the player from the old connection to the new one, without which a later leave or silence
// on the new connection would match no player. The controller hears that the peer is back before
// the table is sent.
void NetManager::OnServerResume(const NetConnectionRef& old, const NetConnectionRef& now) {
    for (int id : {1, 2})
        if (Player* p = Player::numbered(id); p && p->NetCon == old) p->NetCon = now;
    // Only the seat that was taken up again is forgotten.
    if (heldSeat_ == old) heldSeat_.reset();
    if (auto* gc = MultiPlayerGameController::instance.get()) {
        gc->peerBack();
        gc->sendTableState();
    }
}

// The client's side of a silence: it has no seat to keep, so it only starts the wait.
bool NetManager::OnClientHold(const NetConnectionRef&) {
    auto* gc = MultiPlayerGameController::instance.get();
    if (state_ != State::SettingUp || leavingMatch_ || !gc) return false;
    gc->peerSilent(graceSeconds);
    return true;
}

void NetManager::OnClientResume(const NetConnectionRef&) {
    if (auto* gc = MultiPlayerGameController::instance.get()) gc->peerBack();
}

// Ends a wait that ran out. The host gives up the held seat, or reports the loss itself when no
// seat is held any more; a client stops its session first.
void NetManager::peerGaveUp() {
    if (session().isServerActive()) {
        // Ends as the device leaving: the lost-connection path runs.
        NetConnectionRef seat = std::move(heldSeat_);
        if (seat && seat->held())
            session().releaseSeat(seat);
        else
            connectionLost("The other player has left");
        return;
    }
    session().stopClient();
    // Should stopping the client already have reported the loss of the match, leavingMatch_ turns
    // this second call into nothing.
    connectionLost("The connection to the host was lost");
}

void NetManager::OnClientConnect(const NetConnectionRef&) {}

void NetManager::OnClientDisconnect(const NetConnectionRef&) {
    Log::info("Client Has been Disconnected");
    connectionLost("The connection to the host was lost");
}

// A refusal has three outcomes: during a match it ends the match, after a pick from the list it
// returns to the list, and otherwise it leads to the idle lobby with the reason shown.
void NetManager::OnClientRefused(const std::string& reason) {
    // The host would not give the seat back: the match is over.
    if (state_ == State::SettingUp) {
        connectionLost(reason);
        return;
    }
    NetDiscovery* d = discovery();
    if (picked_ && d && d->isClient()) {
        // Picked from the list: the others may still be joined.
        const NetDiscovery::Game* g = d->find(picked_->address, picked_->port);
        // The host may have dropped off the list meanwhile; networkAddress still holds the address
        // that was tried.
        pickFailed(reason, (g ? g->shownName() : networkAddress) + ": " + reason);
        return;
    }
    if (d) d->StopBroadcast();
    showIdle();
    setStatus(reason);
}

void NetManager::OnClientConnectFailed(const std::string& reason) {
    NetDiscovery* d = discovery();
    if (picked_ && d && d->isClient()) {
        // Picked from the list: its row says so, the others stay pickable.
        const NetDiscovery::Game* g = d->find(picked_->address, picked_->port);
        const std::string name = g ? g->shownName() : networkAddress;
        Log::warning("network: could not connect to " + networkAddress + ":" + std::to_string(networkPort) + ": " +
                     reason + "; listening again");
        // The row gets the short reason, the status line the full sentence with the name.
        pickFailed(kNoAnswer, name + " did not answer. Pick another game.");
        return;
    }
    showIdle();
    setStatus("Could not connect to " + networkAddress + " (" + reason + ")");
    Log::warning("network: could not connect to " + networkAddress + ": " + reason);
}

// The common end for every lost session. In the lobby it returns to idle with a message; in a
// match it also lets the controller settle and goes to the menu. Later calls return at once when a
// match is being left.
void NetManager::connectionLost(const std::string& lost) {
    // Once on the way to the menu, the session's own end says nothing more.
    if (leavingMatch_) return;
    // Read now, because showIdle below sets the state to Idle.
    const bool inMatch = state_ == State::SettingUp;
    // Set before the host is stopped, so handlers run by that stop find the loss already dealt
    // with. A loss in the lobby leaves it false, and the next one is reported too.
    leavingMatch_ = inMatch;
    // A leave of this machine's that was heard counts, though the other
    // machine has gone before its answer was read.
    auto* match = MultiPlayerGameController::instance.get();
    // Must come before endNotice is read below, so that a leave settled here can still supply the
    // message.
    if (inMatch && match) match->endLeave();
    // A match that ended for a shortfall or a player's leave says so,
    // rather than that the other machine went.
    const std::string message = inMatch && match && !match->endNotice().empty() ? match->endNotice() : lost;
    if (NetDiscovery* d = discovery()) d->StopBroadcast();
    // The session is stopped after this handler (the client) or here (the
    // host, whose game cannot go on alone).
    if (session().isServerActive()) StopHost();
    showIdle();
    setStatus(message);
    if (!inMatch) {
        Toast::ShowToast(message, Toast::BOTTOM, Toast::MEDIUM);
        return;
    }
    // Once the match has begun, an unfinished game's bet comes back first.
    if (auto* gc = MultiPlayerGameController::instance.get()) gc->connectionLost();
    // Said on the way to the menu, and read there.
    Toast::ShowToastOverSceneChange(message, Toast::BOTTOM, Toast::MEDIUM);
    toMenu();
}

// A loadScene function set on this manager takes the place of the engine's own scene change.
void NetManager::toMenu() {
    if (loadScene)
        loadScene(kMenuScene);
    else
        Engine::current().loadScene(kMenuScene);
}

}  // namespace vantor
