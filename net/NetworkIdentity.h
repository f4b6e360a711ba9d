#pragma once

#include "engine/Component.h"
#include "net/NetConnection.h"

#include <cstdint>
#include <vector>

namespace vantor {

class NetworkBehaviour;
class Session;

// Makes an object known to both devices under one number. Objects built
// with the scene carry a scene number (1 to 999, fixed by the scene builder,
// so both machines agree); objects the host spawns (the players) get numbers
// from 1000 up, chosen by the host, and a template number that tells the
// joining device what to build.
class NetworkIdentity : public Component {
public:
    static constexpr std::uint32_t kFirstSpawnedId = 1000;

    std::uint32_t netId() const { return netId_; }
    std::uint32_t sceneId() const { return sceneId_; }
    void setSceneId(std::uint32_t id) { sceneId_ = id; }
    std::uint32_t assetId() const { return assetId_; }
    void setAssetId(std::uint32_t id) { assetId_ = id; }

    // The session this object belongs to; null while none runs.
    Session* session() const { return session_; }
    bool isServer() const;
    bool isClient() const;
    // This device's own player object.
    bool isLocalPlayer() const { return session_ && localPlayer_; }
    // Host side: the connection of the device that owns this object.
    const NetConnectionRef& connectionToClient() const { return owner_; }

    // The networked components of the object, in component order: the order
    // their state travels in.
    std::vector<NetworkBehaviour*> behaviours() const;

protected:
    void onDestroy() override;

private:
    friend class Session;

    std::uint32_t netId_ = 0;
    std::uint32_t sceneId_ = 0;
    std::uint32_t assetId_ = 0;
    Session* session_ = nullptr;
    bool localPlayer_ = false;
    bool spawned_ = false;  // spawned by the session rather than built with the scene
    NetConnectionRef owner_;
};

}  // namespace vantor
