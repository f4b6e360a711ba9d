/*
 * Ties a scene to its Session: awake installs hooks that forward the session's events to the
 * virtual handlers and hangs the session on the engine's frame pump. Starting either role first
 * registers the player builder and hands over the scene's identities, so the session knows its
 * objects before messages arrive. The same makePlayer then serves the host's default answer to a
 * player request and the spawn messages on the joining side.
 */
#include "net/NetworkManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/NetLog.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"

namespace vantor {

std::filesystem::path NetworkManager::netLogFile;

NetworkManager::NetworkManager() : session_(std::make_unique<Session>()) {}

// onDestroy clears hooked_, so this acts only for a component that goes without it; currentOrNull
// allows for there being no engine at that point.
NetworkManager::~NetworkManager() {
    if (hooked_)
        if (Engine* e = Engine::currentOrNull()) e->removeFrameHook(session_.get());
}

bool NetworkManager::isNetworkActive() const { return session_->isActive(); }

void NetworkManager::awake() {
    // The lambdas keep a bare this, which holds because this object owns the session. The calls
    // are virtual, so a derived class's overrides run.
    Session::Hooks& h = session_->hooks();
    h.serverConnect = [this](const NetConnectionRef& c) { return OnServerConnect(c); };
    h.serverAddPlayer = [this](const NetConnectionRef& c, int id) { OnServerAddPlayer(c, id); };
    h.serverDisconnect = [this](const NetConnectionRef& c) { OnServerDisconnect(c); };
    h.clientConnect = [this](const NetConnectionRef& c) { OnClientConnect(c); };
    h.clientDisconnect = [this](const NetConnectionRef& c) { OnClientDisconnect(c); };
    h.clientRefused = [this](const std::string& r) { OnClientRefused(r); };
    h.clientConnectFailed = [this](const std::string& r) { OnClientConnectFailed(r); };
    h.serverHold = [this](const NetConnectionRef& c) { return OnServerHold(c); };
    h.serverResume = [this](const NetConnectionRef& o, const NetConnectionRef& n) { OnServerResume(o, n); };
    h.clientHold = [this](const NetConnectionRef& c) { return OnClientHold(c); };
    h.clientResume = [this](const NetConnectionRef& c) { OnClientResume(c); };
    Engine::current().addFrameHook(session_.get());
    hooked_ = true;
    openNetLog();
}

void NetworkManager::onDestroy() {
    // Stopped here while the engine is current, because the unmake handler for players calls
    // Engine::current(). Each stop returns early when its role is not running.
    if (session_->isActive()) {
        StopHost();
        StopClient();
    }
    if (hooked_) Engine::current().removeFrameHook(session_.get());
    hooked_ = false;
}

void NetworkManager::openNetLog() {
    if (netLogFile.empty()) return;
    auto log = std::make_shared<NetLog>();
    std::string error;
    // A log that can't be opened costs only the recording; the session runs without it.
    if (!log->open(netLogFile, error)) {
        Log::error("network: no message log: " + error);
        return;
    }
    session_->setNetLog(std::move(log));
}

void NetworkManager::adoptSceneObjects() {
    // The template number is scene content, set after this component was
    // made, so the joining side's builder is registered here.
    session_->registerSpawnHandler(
        playerAssetId, [this] { return makePlayer(); }, [](GameObject& o) { Engine::current().destroy(&o); });
    // Repeated at every start; the same identity under the same number is simply entered again.
    session_->adoptSceneObjects(Engine::current().findObjectsOfType<NetworkIdentity>(true));
}

bool NetworkManager::StartHost() {
    adoptSceneObjects();
    lastError_.clear();
    if (!session_->startHost(networkPort, lastError_)) {
        Log::error("network: can't host on port " + std::to_string(networkPort) + ": " + lastError_);
        return false;
    }
    return true;
}

bool NetworkManager::StartClient() {
    adoptSceneObjects();
    lastError_.clear();
    // True means only that the attempt began. The outcome comes later through OnClientConnect,
    // OnClientRefused or OnClientConnectFailed.
    if (!session_->startClient(networkAddress, networkPort, lastError_)) {
        Log::error("network: can't connect to " + networkAddress + ": " + lastError_);
        return false;
    }
    return true;
}

void NetworkManager::StopHost() { session_->stopHost(); }

void NetworkManager::StopClient() { session_->stopClient(); }

GameObject* NetworkManager::makePlayer() {
    if (!playerPrefab) {
        Log::error("network: no player template");
        return nullptr;
    }
    GameObject* player = Engine::current().instantiate(playerPrefab);
    if (player) player->transform().setPosition({0, 0, 0});
    return player;
}

// nullopt admits the device; a returned text is sent to it as the reason for the refusal.
std::optional<std::string> NetworkManager::OnServerConnect(const NetConnectionRef&) { return std::nullopt; }

void NetworkManager::OnServerAddPlayer(const NetConnectionRef& connection, int playerControllerId) {
    if (GameObject* player = makePlayer()) session_->addPlayerForConnection(connection, *player, playerControllerId);
}

void NetworkManager::OnServerDisconnect(const NetConnectionRef&) {}

void NetworkManager::OnClientConnect(const NetConnectionRef&) {}

void NetworkManager::OnClientDisconnect(const NetConnectionRef&) {}
bool NetworkManager::OnServerHold(const NetConnectionRef&) { return false; }
void NetworkManager::OnServerResume(const NetConnectionRef&, const NetConnectionRef&) {}
bool NetworkManager::OnClientHold(const NetConnectionRef&) { return false; }
void NetworkManager::OnClientResume(const NetConnectionRef&) {}

void NetworkManager::OnClientRefused(const std::string&) {}

void NetworkManager::OnClientConnectFailed(const std::string&) {}

}  // namespace vantor
