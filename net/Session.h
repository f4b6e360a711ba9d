#pragma once

#include "engine/FrameHook.h"
#include "engine/Object.h"
#include "net/NetConnection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class GameObject;
class NetLog;
struct NetCall;
class NetTransport;
class NetWriter;
class NetworkBehaviour;
class NetworkIdentity;

// One networked session: the host's server (with the host's own client in
// the same process) or a joining device's client. It owns the transport,
// the numbering of the networked objects, spawning, and the dispatch of
// commands, remote calls and synchronised variables. One per engine, never
// process-wide: the lobby's NetworkManager owns it and hangs it on the
// engine's frame hook (receive before the updates, send at the end).
//
// What a peer sends is checked before anything runs: framing, bounds, the
// registered argument and variable layouts, that a command is made on the
// sender's own player object. A refused message is logged with the peer and
// the reason and changes nothing; a peer with too many refusals is dropped.
class Session : public FrameHook {
public:
    struct Options {
        std::function<double()> clock;  // seconds; a steady clock when not given
        std::size_t maxPeers = 4;       // remote peers the host's socket admits
        // A device that has not said hello this long after connecting, or
        // has not asked for its player this long after its hello, is
        // dropped: it holds a slot a real player may need.
        double helloSeconds = 3.0;
        double playerRequestSeconds = 3.0;
    };
    struct Hooks {
        // Host: a device said hello. A reason refuses it (the device is told
        // why and disconnected); nothing admits it.
        std::function<std::optional<std::string>(const NetConnectionRef&)> serverConnect;
        // Host: a ready client (the host's own first) asks for its player.
        std::function<void(const NetConnectionRef&, int playerControllerId)> serverAddPlayer;
        // Host: a device left; its player objects are removed afterwards.
        std::function<void(const NetConnectionRef&)> serverDisconnect;
        // Client: connected and every object received.
        std::function<void(const NetConnectionRef&)> clientConnect;
        // Client: an established connection ended; the client stops afterwards.
        std::function<void(const NetConnectionRef&)> clientDisconnect;
        // Client: the host refused this device, with its reason.
        std::function<void(const std::string&)> clientRefused;
        // Client: the connection could not be made.
        std::function<void(const std::string&)> clientConnectFailed;
        // Host: a device with a player went silent. True keeps its seat
        // (objects, what is sent to it meanwhile) for its return, until
        // releaseSeat; false ends it now (serverDisconnect).
        std::function<bool(const NetConnectionRef&)> serverHold;
        // Host: the device of a kept seat is back on a new connection.
        std::function<void(const NetConnectionRef& old, const NetConnectionRef& now)> serverResume;
        // Client: the link to the host went silent. True keeps the objects
        // and connects again by itself until it is back or stopClient;
        // false ends the client now (clientDisconnect).
        std::function<bool(const NetConnectionRef&)> clientHold;
        // Client: back at the host's table, nothing missed.
        std::function<void(const NetConnectionRef&)> clientResume;
    };

    Session();
    explicit Session(Options options);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Hooks& hooks() { return hooks_; }

    // Host: listens on `port` of every local address (0 lets the system pick;
    // port() tells) and starts this device's own client in-process. False
    // with the reason when the port can't be opened.
    bool startHost(std::uint16_t port, std::string& error);
    // Joining device: connects to address:port.
    bool startClient(const std::string& address, std::uint16_t port, std::string& error);
    // Ends the server (and on the host its own client).
    void stopHost();
    void stopClient();

    bool isServerActive() const { return server_ != nullptr; }
    bool isClientActive() const { return clientLocal_ || client_ != nullptr || resuming_; }
    // Client: the link went; connecting again to take the seat back.
    bool isResuming() const { return resuming_; }
    bool isActive() const { return isServerActive() || isClientActive(); }
    // A joining device has been admitted and has every object.
    bool isClientReady() const { return clientReady_; }
    std::uint16_t port() const;

    // The scene's networked objects (scene number != 0) become numbered by
    // their scene number.
    void adoptSceneObjects(const std::vector<NetworkIdentity*>& identities);
    // How a joining device builds (and removes) an object the host spawned
    // from template number assetId.
    void registerSpawnHandler(std::uint32_t assetId, std::function<GameObject*()> make,
                              std::function<void(GameObject&)> unmake);
    // Host: numbers the object, makes `connection` its owner and spawns it
    // on every device; the owner's device sees it as its local player.
    void addPlayerForConnection(const NetConnectionRef& connection, GameObject& player, int playerControllerId);
    // Host: an object without an owner on every device.
    void spawn(GameObject& object);
    // Host: removes a spawned object from every device.
    void unspawn(GameObject& object);
    // An identity is going away (its object was destroyed).
    void forget(NetworkIdentity& identity);
    NetworkIdentity* find(std::uint32_t netId) const;

    NetConnectionRef connectionToServer() const { return toServer_; }
    // Host: the admitted remote devices.
    std::vector<NetConnectionRef> connections() const;
    // Host: the host's own client's connection.
    const NetConnectionRef& localConnection() const { return localToClient_; }

    // Host: tells a device why it can't stay and lets it go (a game that
    // is full, say).
    void dismiss(const NetConnectionRef& connection, const std::string& reason);

    // Counts a refusal against a peer (the game's referee uses this for
    // well-formed commands it will not accept); logs the reason.
    void reportRefusal(const NetConnectionRef& connection, std::string_view reason);

    void setNetLog(std::shared_ptr<NetLog> log) { netLog_ = std::move(log); }

    // Host: a kept seat's time is up: it ends as a device that left.
    void releaseSeat(const NetConnectionRef& connection);
    // The numbered messages of a seat's link (the host's to a device, a
    // client's to the host); null before the ready message.
    const NetStream* streamOf(const NetConnectionRef& connection) const;
    // Everything sent on this connection has reached the other end.
    bool delivered(const NetConnectionRef& connection) const;
    // Says at once how many numbered messages have come from this
    // connection: before a handler that ends the session.
    void acknowledgeNow(const NetConnectionRef& connection);
    // Tests: this end loses the link without a word, as a pulled cable
    // would (on the host, to one device; on a client, to the host).
    void loseLink(const NetConnectionRef& connection);
    // Tests: the next numbered message to this connection is kept for a
    // resend but not put on the wire, as if the link had lost it.
    void loseNextMessageTo(const NetConnectionRef& connection) {
        if (connection) connection->loseNext_ = true;
    }

    // From NetworkBehaviour's senders, after their guards.
    void sendCommand(NetworkBehaviour& behaviour, std::uint32_t id, const NetWriter& args);
    void sendRpc(NetworkBehaviour& behaviour, std::uint32_t id, const NetWriter& args);
    void sendTargetRpc(const NetConnectionRef& connection, NetworkBehaviour& behaviour, std::uint32_t id,
                       const NetWriter& args);

    // The frame: everything received so far is handled; at the end of the
    // frame the host's changed variables are added and each peer's messages
    // go out as one packet (split only when over the packet bound).
    void receive();
    void flush();
    // Between frames of a loop that has nothing else to wait for: blocks
    // until a message arrives or `timeout` has passed (just sleeps without a
    // transport); true when one has arrived. A loop that waits here instead
    // of sleeping a fixed time answers a move as soon as it comes.
    bool waitForInput(std::chrono::microseconds timeout);
    void beforeUpdate() override { receive(); }
    void afterFrame() override { flush(); }
    bool keepsLoopAwake() const override { return isActive(); }
    int inputDescriptor() const override;

private:
    double now() const;
    void queue(const NetConnectionRef& connection, std::uint16_t type, std::span<const std::uint8_t> payload);
    void queueDirtyUpdates();
    void sendQueued(const NetConnectionRef& connection, NetTransport& transport);
    void refuse(const NetConnectionRef& connection, std::string_view reason);
    void refuseDevice(const NetConnectionRef& connection, const std::string& reason);
    void dropPeer(const NetConnectionRef& connection);
    // Every connection a message for all devices goes to: the ready peers
    // and the kept seats.
    std::vector<NetConnectionRef> receivers() const;
    // Host: a device says hello with the token of a seat.
    void resumeSeat(const NetConnectionRef& from, std::uint64_t token, std::uint32_t received);
    void queueAcks(const NetConnectionRef& connection);
    // Messages missed by the other end go out again, paced, before anything
    // queued after them.
    void sendAgain(const NetConnectionRef& connection, std::vector<std::vector<std::uint8_t>>& frames);
    void paceBacklog(const NetConnectionRef& connection);
    bool takeAck(const NetConnectionRef& connection, std::span<const std::uint8_t> payload);
    void reconnect();
    // Host: drops the devices that never said hello or never asked for a
    // player in time.
    void dropIdlePeers();
    // Host: with every slot of the socket taken, the device least likely to
    // be a player leaves, so the next one can still connect.
    void keepASlotFree();

    void receiveOnServer();
    void receiveOnClient();
    bool admitPacket(const NetConnectionRef& from, std::span<const std::uint8_t> packet,
                     std::vector<struct NetFrame>& frames);
    void handleServerMessage(const NetConnectionRef& from, std::uint16_t type, std::span<const std::uint8_t> payload);
    void handleClientMessage(std::uint16_t type, std::span<const std::uint8_t> payload);
    void handleCommand(const NetConnectionRef& from, std::span<const std::uint8_t> payload);
    void handleRpc(const NetConnectionRef& from, std::span<const std::uint8_t> payload);
    // Finds call `id` among the object's behaviours, checks its arguments and
    // runs it (or refuses the sender); false when no behaviour has that call.
    using CallLookup = const NetCall* (*)(std::string_view className, std::uint32_t id);
    bool runCall(const NetConnectionRef& from, NetworkIdentity& identity, std::uint32_t id,
                 std::span<const std::uint8_t> argBytes, CallLookup lookup);
    void handleSpawn(std::span<const std::uint8_t> payload);
    void handleSync(std::span<const std::uint8_t> payload);
    void handleDestroy(std::span<const std::uint8_t> payload);
    // By value: the peer table entry it erases may be the caller's reference.
    void serverPeerGone(NetConnectionRef connection, bool mayHold = true);
    void endSeat(const NetConnectionRef& connection);
    void clientConnectionEnded(bool wasReady);

    void writeSpawn(NetWriter& w, NetworkIdentity& identity, bool forOwner) const;
    void sendAllObjectsTo(const NetConnectionRef& connection);
    void removeSpawned(NetworkIdentity& identity);
    void releaseObjects(bool destroySpawned);

    Options options_;
    Hooks hooks_;
    std::shared_ptr<NetLog> netLog_;

    std::unique_ptr<NetTransport> server_;
    std::map<std::uint32_t, NetConnectionRef> peers_;  // by transport peer number
    NetConnectionRef localToClient_;
    bool localAddPlayerPending_ = false;
    std::uint32_t nextConnectionId_ = 1;

    std::unique_ptr<NetTransport> client_;
    NetConnectionRef toServer_;
    bool clientLocal_ = false;
    bool clientConnected_ = false;
    bool clientReady_ = false;
    bool refusedByHost_ = false;
    std::vector<NetConnectionRef> held_;
    // Client: where the host is, for connecting again.
    std::string hostAddress_;
    std::uint16_t hostPort_ = 0;
    bool resuming_ = false;
    bool hostSaidGoodbye_ = false;
    double nextAttemptAt_ = 0;

    std::map<std::uint32_t, Ptr<NetworkIdentity>> objects_;
    std::uint32_t nextNetId_;
    struct SpawnHandler {
        std::function<GameObject*()> make;
        std::function<void(GameObject&)> unmake;
    };
    std::map<std::uint32_t, SpawnHandler> spawnHandlers_;
};

}  // namespace vantor
