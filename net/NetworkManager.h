#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "net/NetConnection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantor {

class Session;

// The session manager of a scene: it owns the scene's Session, hangs it on
// the engine's frame pump, numbers the scene's networked objects, builds the
// player objects from the player template on both machines, and passes the
// session's events to overridable handlers. A game's lobby derives from it.
class NetworkManager : public Component {
public:
    NetworkManager();
    ~NetworkManager() override;

    // Where a joining device connects, and the port the host listens on.
    std::string networkAddress = "localhost";
    std::uint16_t networkPort = 7777;
    // Builds the player object; the template's NetworkIdentity carries
    // playerAssetId so the other machine builds the same.
    Template playerPrefab;
    std::uint32_t playerAssetId = 0;

    // Every session of the process records its messages here when set
    // (the --net-log option).
    static std::filesystem::path netLogFile;

    Session& session() { return *session_; }
    bool isNetworkActive() const;

    // False with lastError set when the port can't be opened.
    bool StartHost();
    // Starts connecting to networkAddress:networkPort.
    bool StartClient();
    void StopHost();
    void StopClient();
    const std::string& lastError() const { return lastError_; }

protected:
    void awake() override;
    void onDestroy() override;

    // Host: a device said hello; a reason refuses it.
    virtual std::optional<std::string> OnServerConnect(const NetConnectionRef& connection);
    // Host: a ready device asks for its player. The default builds one from
    // the template and makes it that device's player.
    virtual void OnServerAddPlayer(const NetConnectionRef& connection, int playerControllerId);
    virtual void OnServerDisconnect(const NetConnectionRef& connection);
    virtual void OnClientConnect(const NetConnectionRef& connection);
    // The connection to the host ended; the client is stopped afterwards.
    virtual void OnClientDisconnect(const NetConnectionRef& connection);
    virtual void OnClientRefused(const std::string& reason);
    virtual void OnClientConnectFailed(const std::string& reason);
    // A peer went silent: true keeps the seat (host) or connects again
    // (client) until it is back or given up; the default ends it at once.
    virtual bool OnServerHold(const NetConnectionRef& connection);
    virtual void OnServerResume(const NetConnectionRef& old, const NetConnectionRef& now);
    virtual bool OnClientHold(const NetConnectionRef& connection);
    virtual void OnClientResume(const NetConnectionRef& connection);

    // A player object built from the template, placed at the origin.
    GameObject* makePlayer();

private:
    void adoptSceneObjects();
    void openNetLog();

    std::unique_ptr<Session> session_;
    std::string lastError_;
    bool hooked_ = false;
};

}  // namespace vantor
