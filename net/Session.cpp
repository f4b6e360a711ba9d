/*
 * Runs one networked session, either as a host with a local client of its own or as a joining
 * client. receive polls the transport, splits packets into frames and dispatches them by type;
 * flush turns changed variables, acknowledgements and queued frames into packets. Messages to
 * remote devices pass through queue, which also records the numbered ones in the connection's
 * stream, so that a dropped link can be resumed by sending the missed ones again. Both roles share
 * objects_, keyed by network number. Arguments and object state are checked in full before they
 * are applied, and failures go to refuse, which counts them toward a disconnect.
 */
#include "net/Session.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "net/NetLimits.h"
#include "net/NetLog.h"
#include "net/NetMessage.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/NetTransport.h"
#include "net/NetWriter.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkIdentity.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace vantor {

namespace {

// A bit in the flags byte of a spawn message: the receiving device owns the object.
constexpr std::uint8_t kSpawnLocalPlayer = 1;
// Acknowledgements go at most this often; a resend after a drop covers the
// rest.
constexpr double kAckInterval = 0.2;
// Connecting again after a failed attempt, at most this often.
constexpr double kReconnectInterval = 1.0;
// What a seat keeps for a resend; a peer that never acknowledges cannot make
// the host keep more, its seat just cannot be taken back.
constexpr std::size_t kMaxKeptBytes = 1u << 20;

// Whether a message counts in the resend stream. Both ends must agree: queue records these types
// and the receiving side calls received() for the same ones. A type added on one side only would
// shift the counts, and a resume would send the wrong messages.
bool numbered(std::uint16_t type, bool toServer) {
    const auto t = static_cast<NetMessageType>(type);
    if (toServer) return t == NetMessageType::Command;
    return t == NetMessageType::Rpc || t == NetMessageType::Spawn || t == NetMessageType::Destroy ||
           t == NetMessageType::SyncUpdate;
}

// Draws 64 random bits, and draws again on 0, because a token of 0 stands for a hello without a
// seat.
std::uint64_t newToken() {
    std::random_device device;
    std::uint64_t t = 0;
    while (t == 0) t = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return t;
}

std::string hex(std::uint32_t id) {
    char buf[16];
    // Ten characters and the terminator, which fit in the 16 bytes.
    std::snprintf(buf, sizeof buf, "0x%08X", id);
    return buf;
}

// Copies nothing, so the writer must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> bytesOf(const NetWriter& w) { return {w.bytes().data(), w.bytes().size()}; }

// Checks bytes against an argument list: every value well-formed, nothing
// left over.
bool argsValid(NetReader reader, const NetArgList& args, std::string& why) {
    // The reader is a copy, so the caller's position does not move. The single check after the
    // loop relies on the reader remembering a failed read.
    for (const NetArg& a : args) skipValue(reader, a.type);
    if (!reader.ok()) {
        why = reader.error();
        return false;
    }
    if (!reader.atEnd()) {
        why = "bytes after the last argument";
        return false;
    }
    return true;
}

// Checks one object's state (full or update) against its components'
// registered variables.
bool stateValid(NetReader reader, const std::vector<NetworkBehaviour*>& behaviours, bool initial, std::string& why) {
    for (NetworkBehaviour* b : behaviours) {
        const std::vector<NetArgType>* layout = NetRegistry::syncVars(b->netClassName());
        // A component without registered variables is expected to contribute no bytes, in an
        // update not even a mask.
        if (!layout || layout->empty()) continue;
        if (initial) {
            for (NetArgType t : *layout) skipValue(reader, t);
        } else {
            const std::uint32_t mask = reader.readUInt();
            // With 3 variables, bits 0 to 2 may be set: a mask of 8 shifted right by 3 leaves 1
            // and is refused. With 32 variables each bit has a meaning, and shifting a 32-bit
            // value by 32 would be undefined, so the size is tested first.
            if (layout->size() < 32 && (mask >> layout->size()) != 0) {
                why = "dirty mask names variables " + std::string(b->netClassName()) + " does not have";
                return false;
            }
            // An update carries just the variables whose bit is set, in layout order.
            for (std::size_t i = 0; i < layout->size(); ++i)
                if (mask & (1u << i)) skipValue(reader, (*layout)[i]);
        }
    }
    if (!reader.ok()) {
        why = reader.error();
        return false;
    }
    if (!reader.atEnd()) {
        why = "bytes after the last variable";
        return false;
    }
    return true;
}

}  // namespace

Session::Session() : Session(Options{}) {}

// Spawned objects are numbered from above the scene range, so the two kinds do not collide.
Session::Session(Options options) : options_(std::move(options)), nextNetId_(NetworkIdentity::kFirstSpawnedId) {}

// Stopping releases the spawned objects through their unmake handlers, so whatever those handlers
// use must still exist when the session is destroyed.
Session::~Session() {
    stopHost();
    stopClient();
}

// Seconds from an arbitrary start, so only differences mean anything. A clock given in the options
// replaces the steady one for the intervals and limits measured here.
double Session::now() const {
    if (options_.clock) return options_.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::uint16_t Session::port() const { return server_ ? server_->localPort() : 0; }

// ---- starting and stopping ------------------------------------------------

bool Session::startHost(std::uint16_t port, std::string& error) {
    if (isActive()) {
        error = "a session is already running";
        return false;
    }
    // Nothing else is touched until the listener exists, so a failed start leaves the session
    // stopped and it can be tried again.
    server_ = NetTransport::listen(port, options_.maxPeers, error);
    if (!server_) return false;
    // The host's own client is a pair of connections, one seen from each side, with no transport
    // behind them. It gets no hello and no ready message, so the flags those would set are set by
    // hand.
    localToClient_ = std::make_shared<NetConnection>(0, "local", true, false);
    localToClient_->helloDone_ = true;
    localToClient_->ready_ = true;
    toServer_ = std::make_shared<NetConnection>(0, "local", true, true);
    clientLocal_ = true;
    clientConnected_ = true;
    clientReady_ = true;
    // The host's own client asks for its player in the next receive, as a
    // joining client's request would arrive: first, so it is player one.
    localAddPlayerPending_ = true;
    // Scene objects adopted before the start were given no session, as none was active. On a
    // joining client this waits until the host sends the object's state.
    for (auto& [id, ptr] : objects_)
        if (NetworkIdentity* i = ptr.get()) i->session_ = this;
    Log::info("network: hosting on port " + std::to_string(server_->localPort()));
    return true;
}

bool Session::startClient(const std::string& address, std::uint16_t port, std::string& error) {
    if (isClientActive()) {
        error = "a client is already running";
        return false;
    }
    std::uint32_t peer = 0;
    // This only begins to connect. receiveOnClient sees the Connected event and sends the hello.
    client_ = NetTransport::connect(address, port, error, peer);
    if (!client_) return false;
    toServer_ = std::make_shared<NetConnection>(0, address + ":" + std::to_string(port), false, true);
    toServer_->peer_ = peer;
    // Kept for reconnect, which has to reach the same host after a drop.
    hostAddress_ = address;
    hostPort_ = port;
    resuming_ = false;
    clientConnected_ = false;
    clientReady_ = false;
    Log::info("network: connecting to " + toServer_->address());
    return true;
}

// Ends the host together with its own client, the held seats and the spawned objects. No
// disconnect hook is called; the one who stops the host is expected to know.
void Session::stopHost() {
    if (!server_) return;
    // The flags are cleared as well as the containers, because others may still hold these
    // connections and queue goes by connected_ and held_.
    for (auto& [peer, c] : peers_) c->connected_ = false;
    peers_.clear();
    for (auto& c : held_) c->held_ = false;
    held_.clear();
    server_.reset();  // tells every peer at once
    if (localToClient_) localToClient_->connected_ = false;
    localToClient_.reset();
    localAddPlayerPending_ = false;
    if (clientLocal_) {
        clientLocal_ = false;
        clientConnected_ = false;
        clientReady_ = false;
        if (toServer_) toServer_->connected_ = false;
        toServer_.reset();
    }
    releaseObjects(true);
    // Numbers may start over because releaseObjects(true) has just taken the spawned objects out
    // of the map.
    nextNetId_ = NetworkIdentity::kFirstSpawnedId;
    Log::info("network: host stopped");
}

void Session::stopClient() {
    if (clientLocal_) {
        // The host's own client ends with the host.
        return;
    }
    // Between two attempts to reconnect there is no client_, but resuming_ still marks a session
    // that has to be ended.
    if (!client_ && !resuming_) return;
    resuming_ = false;
    client_.reset();
    if (toServer_) toServer_->connected_ = false;
    toServer_.reset();
    clientConnected_ = false;
    clientReady_ = false;
    releaseObjects(true);
    Log::info("network: client stopped");
}

void Session::releaseObjects(bool destroySpawned) {
    // The map is emptied before the walk, because an unmake handler may lead back into forget or
    // unspawn, which erase from objects_.
    auto objects = std::move(objects_);
    objects_.clear();
    for (auto& [id, ptr] : objects) {
        NetworkIdentity* identity = ptr.get();
        if (!identity) continue;
        // Cleared before the unmake handler runs, so code called from it finds the object already
        // outside the session.
        identity->session_ = nullptr;
        identity->localPlayer_ = false;
        if (identity->spawned_ && destroySpawned) {
            identity->spawned_ = false;
            auto h = spawnHandlers_.find(identity->assetId());
            if (h != spawnHandlers_.end() && h->second.unmake) h->second.unmake(identity->gameObject());
        } else {
            // Scene objects stay known, for the next session of this scene.
            objects_.emplace(id, identity);
        }
    }
}

// ---- objects --------------------------------------------------------------

void Session::adoptSceneObjects(const std::vector<NetworkIdentity*>& identities) {
    for (NetworkIdentity* identity : identities) {
        if (!identity || identity->sceneId() == 0) continue;
        if (identity->sceneId() >= NetworkIdentity::kFirstSpawnedId) {
            Log::error("network: scene number " + std::to_string(identity->sceneId()) + " of '" +
                       identity->gameObject().name() + "' is outside 1 to 999; not networked");
            continue;
        }
        // The same identity may come again at a later start. A different one under a number still
        // in use is turned away, and the first keeps the number.
        auto it = objects_.find(identity->sceneId());
        if (it != objects_.end() && it->second.get() && it->second.get() != identity) {
            Log::error("network: scene number " + std::to_string(identity->sceneId()) + " is used twice");
            continue;
        }
        identity->netId_ = identity->sceneId();
        identity->spawned_ = false;
        identity->session_ = isActive() ? this : nullptr;
        objects_[identity->netId_] = identity;
    }
}

void Session::registerSpawnHandler(std::uint32_t assetId, std::function<GameObject*()> make,
                                   std::function<void(GameObject&)> unmake) {
    // A second registration for a number replaces the first. unmake may be empty, and make may
    // return null, which handleSpawn refuses.
    spawnHandlers_[assetId] = {std::move(make), std::move(unmake)};
}

// Null means either that the number is not in use or that its entry no longer leads to an object.
NetworkIdentity* Session::find(std::uint32_t netId) const {
    auto it = objects_.find(netId);
    return it == objects_.end() ? nullptr : it->second.get();
}

// The remote devices that can be reached now. The host's own client and held seats are not in
// peers_, so they are left out; receivers adds the held ones.
std::vector<NetConnectionRef> Session::connections() const {
    std::vector<NetConnectionRef> out;
    for (const auto& [peer, c] : peers_)
        if (c->ready_ && c->connected_) out.push_back(c);
    return out;
}

// Writes what handleSpawn reads: object number, template number, flags, then the full state of the
// components in behaviours() order. Template number 0 marks a scene object the other device
// already has, so a spawned object needs a template number other than 0.
void Session::writeSpawn(NetWriter& w, NetworkIdentity& identity, bool forOwner) const {
    w.writeUInt(identity.netId());
    w.writeUInt(identity.spawned_ ? identity.assetId() : 0);
    w.writeByte(forOwner ? kSpawnLocalPlayer : 0);
    for (NetworkBehaviour* b : identity.behaviours()) b->OnSerialize(w, true);
}

void Session::addPlayerForConnection(const NetConnectionRef& connection, GameObject& player, int playerControllerId) {
    (void)playerControllerId;
    if (!server_ || !connection) return;
    NetworkIdentity* identity = player.getComponent<NetworkIdentity>();
    if (!identity) {
        Log::error("network: player object '" + player.name() + "' has no NetworkIdentity");
        return;
    }
    // The owner has to be set before spawn, which compares it with each receiver to decide who
    // gets the local player flag.
    identity->owner_ = connection;
    identity->localPlayer_ = connection->isLocal();
    spawn(player);
}

void Session::spawn(GameObject& object) {
    if (!server_) return;
    NetworkIdentity* identity = object.getComponent<NetworkIdentity>();
    if (!identity) {
        Log::error("network: object '" + object.name() + "' has no NetworkIdentity");
        return;
    }
    // Numbers only go up while a host runs, so a late message about a destroyed object does not
    // hit a newer one.
    identity->netId_ = nextNetId_++;
    identity->spawned_ = true;
    identity->session_ = this;
    objects_[identity->netId_] = identity;
    // Held seats are included: the spawn must be in their streams too, or the returning device
    // would lack the object. The message is written anew for each receiver because the owner flag
    // differs.
    for (const NetConnectionRef& c : receivers()) {
        NetWriter w;
        writeSpawn(w, *identity, identity->owner_ == c);
        queue(c, static_cast<std::uint16_t>(NetMessageType::Spawn), bytesOf(w));
    }
}

// Takes an object out of the session and, on the host, tells the receivers. Destroying the game
// object is left to the caller. The map entry goes first, so a forget that follows during
// destruction returns early.
void Session::removeSpawned(NetworkIdentity& identity) {
    objects_.erase(identity.netId());
    if (server_) {
        NetWriter w;
        w.writeUInt(identity.netId());
        for (const NetConnectionRef& c : receivers())
            queue(c, static_cast<std::uint16_t>(NetMessageType::Destroy), bytesOf(w));
    }
    identity.session_ = nullptr;
    identity.localPlayer_ = false;
    identity.spawned_ = false;
}

void Session::unspawn(GameObject& object) {
    NetworkIdentity* identity = object.getComponent<NetworkIdentity>();
    // Passes over scene objects and objects this session does not hold, so a second call for the
    // same object does nothing.
    if (!identity || !identity->spawned_ || find(identity->netId()) != identity) return;
    const std::uint32_t assetId = identity->assetId();
    removeSpawned(*identity);
    auto h = spawnHandlers_.find(assetId);
    if (h != spawnHandlers_.end() && h->second.unmake) h->second.unmake(object);
}

// Drops an object from the session without calling its unmake handler, unlike unspawn. A spawned
// object is still announced as destroyed when this device hosts.
void Session::forget(NetworkIdentity& identity) {
    if (find(identity.netId()) != &identity) return;
    if (identity.spawned_)
        removeSpawned(identity);
    else
        objects_.erase(identity.netId());
    identity.session_ = nullptr;
}

// ---- sending --------------------------------------------------------------

void Session::queue(const NetConnectionRef& connection, std::uint16_t type, std::span<const std::uint8_t> payload) {
    // The host's own client needs no messages: it shares the host's objects, and sendRpc and
    // sendTargetRpc run its calls directly.
    if (!connection || connection->isLocal()) return;
    const bool kept = connection->stream_ && numbered(type, connection->isToServer());
    // A kept seat's messages wait for its return.
    if (!connection->connected_ && !(kept && (connection->held_ || resuming_))) return;
    std::vector<std::uint8_t> frame;
    if (!appendFrame(frame, type, payload)) {
        Log::error("network: a message of " + std::to_string(payload.size()) + " bytes is too long to send");
        return;
    }
    if (kept) {
        // Recorded ahead of the returns below, so the stream also covers messages that do not go
        // out now and can hand them over on a resume.
        connection->stream_->sent(frame);
        // Past 1u << 20 = 1,048,576 bytes the whole stream is given up. The live link goes on, but
        // messages are no longer recorded, serverPeerGone won't hold the seat and resumeSeat
        // refuses it.
        if (connection->stream_->keptBytes() > kMaxKeptBytes) {
            Log::warning("network: " + connection->address() +
                         " acknowledges nothing; its seat can no longer be taken back after a drop");
            connection->stream_.reset();
        }
        // When set, one recorded message is left unsent as if the link had lost it, so that only a
        // resume can deliver it.
        if (connection->loseNext_) {
            connection->loseNext_ = false;
            return;
        }
    }
    // For a held seat, being recorded in the stream is all that happens to the message until the
    // device returns.
    if (kept && (connection->held_ || (connection->isToServer() && resuming_))) return;
    if (!connection->connected_) return;
    // While resent messages wait in the backlog, new ones line up behind them. Put straight into
    // outgoing_, they would overtake the older ones.
    if (!connection->backlog_.empty())
        connection->backlog_.push_back(std::move(frame));
    else
        connection->outgoing_.insert(connection->outgoing_.end(), frame.begin(), frame.end());
    if (netLog_) netLog_->message(now(), "send", connection->address(), type, payload);
}

// Whom a broadcast is for: the ready peers, and the held seats, whose streams must record it so
// they can catch up.
std::vector<NetConnectionRef> Session::receivers() const {
    std::vector<NetConnectionRef> out;
    for (const auto& [peer, c] : peers_)
        if (c->ready_) out.push_back(c);
    out.insert(out.end(), held_.begin(), held_.end());
    return out;
}

// Null when the connection has no stream, which is so before the ready message and after the kept
// bytes ran over their limit. The caller does not own the result.
const NetStream* Session::streamOf(const NetConnectionRef& connection) const {
    return connection ? connection->stream_.get() : nullptr;
}

// Goes around queue on purpose: these frames are in the stream already, and recording them again
// would count them twice. The caller's list is left empty.
void Session::sendAgain(const NetConnectionRef& connection, std::vector<std::vector<std::uint8_t>>& frames) {
    for (auto& frame : frames) connection->backlog_.push_back(std::move(frame));
    frames.clear();
    paceBacklog(connection);
}

void Session::paceBacklog(const NetConnectionRef& connection) {
    if (connection->backlog_.empty()) return;
    const double t = now();
    // A window opens at the first use and again once a second has passed; frames beyond its quota
    // wait for a later call. The receiving side limits messages per second too, so a long resend
    // in one burst could be refused there.
    if (connection->paceWindowStart_ < 0 || t - connection->paceWindowStart_ >= 1.0) {
        connection->paceWindowStart_ = t;
        connection->pacedInWindow_ = 0;
    }
    while (!connection->backlog_.empty() && connection->pacedInWindow_ < NetLimits::kMaxResentPerSecond) {
        const std::vector<std::uint8_t>& frame = connection->backlog_.front();
        connection->outgoing_.insert(connection->outgoing_.end(), frame.begin(), frame.end());
        connection->backlog_.pop_front();
        ++connection->pacedInWindow_;
    }
}

void Session::queueAcks(const NetConnectionRef& connection) {
    if (!connection || !connection->stream_ || !connection->connected_ || !connection->stream_->ackDue()) return;
    const double t = now();
    // A negative lastAckAt_ means there is no interval to wait for, which acknowledgeNow makes use
    // of.
    if (connection->lastAckAt_ >= 0 && t - connection->lastAckAt_ < kAckInterval) return;
    connection->lastAckAt_ = t;
    // The running total is sent, not the difference since the last time, so a later
    // acknowledgement makes up for one that was lost.
    const std::uint32_t count = connection->stream_->receivedCount();
    connection->stream_->ackSentAt(count);
    NetWriter w;
    w.writeUInt(count);
    queue(connection, static_cast<std::uint16_t>(NetMessageType::Ack), bytesOf(w));
}

// Cuts the link and then follows the path of an unexpected drop. On the host the seat may
// therefore be held, whereas dropPeer gives it up.
void Session::loseLink(const NetConnectionRef& connection) {
    if (!connection || !connection->connected_) return;
    if (connection->isToServer()) {
        if (!client_ || connection != toServer_) return;
        client_->abandon(connection->peer_);
        clientConnectionEnded(clientReady_);
        return;
    }
    if (!server_ || connection->isLocal()) return;
    server_->abandon(connection->peer_);
    serverPeerGone(connection, true);
}

// True only when nothing waits in outgoing_ or the backlog and the transport reports the peer's
// data as delivered. Null, ended and local connections give false.
bool Session::delivered(const NetConnectionRef& connection) const {
    if (!connection || !connection->connected_ || !connection->outgoing_.empty() || !connection->backlog_.empty() ||
        connection->isLocal())
        return false;
    const NetTransport* transport = connection->isToServer() ? client_.get() : server_.get();
    return transport && transport->allDelivered(connection->peer_);
}

// Sends what is queued at once instead of at the next flush, with an acknowledgement in it if one
// is due.
void Session::acknowledgeNow(const NetConnectionRef& connection) {
    if (!connection || !connection->stream_ || !connection->connected_) return;
    connection->lastAckAt_ = -1;
    queueAcks(connection);
    NetTransport* transport = connection->isToServer() ? client_.get() : server_.get();
    if (!transport) return;
    paceBacklog(connection);
    sendQueued(connection, *transport);
    transport->flush();
}

bool Session::takeAck(const NetConnectionRef& connection, std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    const std::uint32_t count = r.readUInt();
    if (!r.ok() || !r.atEnd()) {
        refuse(connection, "malformed acknowledgement");
        return false;
    }
    // A client has no stream before the ready message, so an acknowledgement that early is refused
    // as well.
    if (!connection->stream_ || !connection->stream_->acknowledged(count)) {
        refuse(connection, "acknowledgement of " + std::to_string(count) + " messages, more than were sent");
        return false;
    }
    return true;
}

void Session::sendQueued(const NetConnectionRef& connection, NetTransport& transport) {
    std::vector<std::uint8_t>& out = connection->outgoing_;
    if (out.empty()) return;
    // Whole messages, in order, as few packets as the bound allows (one in
    // practice): a call and the variables it relies on arrive together.
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = start;
        while (end < out.size()) {
            // The length stands in the frame header, low byte first: 0x2C 0x01 is 44 + 256 = 300
            // bytes of payload after the header. Reading it without a bounds check relies on
            // outgoing_ holding whole frames from appendFrame and nothing else.
            const std::size_t len = kFrameHeaderSize + (out[end] | (out[end + 1] << 8));
            // end > start lets the first frame of a packet in whatever its size. Without it, a
            // frame over the bound would leave end at start and the outer loop would not advance.
            if (end > start && end + len - start > NetLimits::kMaxPacket) break;
            end += len;
        }
        if (end - start > NetLimits::kMaxPacket)
            Log::error("network: a message over the packet bound was sent to " + connection->address());
        transport.send(connection->peer_, std::span<const std::uint8_t>(out.data() + start, end - start));
        start = end;
    }
    out.clear();
}

void Session::sendCommand(NetworkBehaviour& behaviour, std::uint32_t id, const NetWriter& args) {
    // client_ is null on a host and between attempts to reconnect, and clientReady_ stays false
    // until the ready or resume message. A command made in that time is dropped with this warning,
    // not kept for later.
    if (!client_ || !toServer_ || !clientReady_) {
        Log::warning("network: command " + hex(id) + " not sent: not connected to a host");
        return;
    }
    NetWriter w;
    // Call number, object number, then the arguments up to the end of the message: the order
    // handleCommand and handleRpc read.
    w.writeUInt(id);
    w.writeUInt(behaviour.netId());
    w.writeBytes(bytesOf(args));
    queue(toServer_, static_cast<std::uint16_t>(NetMessageType::Command), bytesOf(w));
}

void Session::sendRpc(NetworkBehaviour& behaviour, std::uint32_t id, const NetWriter& args) {
    if (!server_) return;
    NetWriter w;
    w.writeUInt(id);
    w.writeUInt(behaviour.netId());
    w.writeBytes(bytesOf(args));
    // Variables set before the call reach the peer before it, as they are
    // seen here. Remote devices before the local run: a call made inside
    // this call's body must go out after this one.
    queueDirtyUpdates();
    for (const NetConnectionRef& c : receivers()) queue(c, static_cast<std::uint16_t>(NetMessageType::Rpc), bytesOf(w));
    // The local client is given the same bytes as the remote ones and goes through the same
    // checks.
    if (clientLocal_) handleRpc(localToClient_, bytesOf(w));
}

void Session::sendTargetRpc(const NetConnectionRef& connection, NetworkBehaviour& behaviour, std::uint32_t id,
                            const NetWriter& args) {
    if (!server_) return;
    // A held seat is accepted, since the call can wait in its stream until the device returns.
    if (!connection || (!connection->connected_ && !connection->held_)) {
        Log::warning("network: targeted call " + hex(id) + " not sent: its connection has ended");
        return;
    }
    NetWriter w;
    w.writeUInt(id);
    w.writeUInt(behaviour.netId());
    w.writeBytes(bytesOf(args));
    // As in sendRpc, variables changed earlier go first, and they go to all receivers, not just to
    // this one, because the dirty bits are shared.
    queueDirtyUpdates();
    if (connection == localToClient_)
        handleRpc(localToClient_, bytesOf(w));
    else
        queue(connection, static_cast<std::uint16_t>(NetMessageType::Rpc), bytesOf(w));
}

void Session::queueDirtyUpdates() {
    for (auto& [netId, ptr] : objects_) {
        NetworkIdentity* identity = ptr.get();
        if (!identity) continue;
        auto behaviours = identity->behaviours();
        bool dirty = false;
        for (NetworkBehaviour* b : behaviours) dirty = dirty || b->syncVarDirtyBits() != 0;
        if (!dirty) continue;
        NetWriter w;
        w.writeUInt(identity->netId());
        bool changed = false;
        // OnSerialize stands on the left of the or, so it runs for every component. The other way
        // round, the first change would skip the components after it, and their masks would be
        // absent from a message where the receiver expects them.
        for (NetworkBehaviour* b : behaviours) changed = b->OnSerialize(w, false) || changed;
        // The bits can be cleared for everyone at once: held seats record the update in their
        // streams, and a device that is not ready yet gets the full state from sendAllObjectsTo.
        for (NetworkBehaviour* b : behaviours) b->clearSyncVarDirtyBits();
        if (!changed) continue;
        for (const NetConnectionRef& c : receivers())
            queue(c, static_cast<std::uint16_t>(NetMessageType::SyncUpdate), bytesOf(w));
    }
}

void Session::flush() {
    if (server_) {
        // Queued ahead of the sending loop, so what changed since the last flush leaves in this
        // one.
        queueDirtyUpdates();
        for (auto& [peer, c] : peers_) queueAcks(c);
        for (auto& [peer, c] : peers_) {
            paceBacklog(c);
            sendQueued(c, *server_);
        }
        server_->flush();
    } else {
        // Only the host's masks lead to messages.
        for (auto& [netId, ptr] : objects_)
            if (NetworkIdentity* identity = ptr.get())
                for (NetworkBehaviour* b : identity->behaviours()) b->clearSyncVarDirtyBits();
    }
    if (client_ && toServer_) {
        // While resuming, the stream may still owe an acknowledgement from the old link. Sent
        // before the hello it would be refused by the host, so it waits until the client is ready
        // again.
        if (clientReady_) queueAcks(toServer_);
        paceBacklog(toServer_);
        sendQueued(toServer_, *client_);
        client_->flush();
    }
}

// ---- refusing ---------------------------------------------------------------

void Session::refuse(const NetConnectionRef& connection, std::string_view reason) {
    // This can end the connection, and on a client that can clear toServer_, so callers return
    // right after it.
    if (!connection) return;
    Log::warning("network: refused a message from " + connection->address() + ": " + std::string(reason));
    ++connection->refusals_;
    // The count only goes up, so the equality lets this happen once for a connection.
    if (connection->refusals_ == NetLimits::kMaxRefusals) {
        Log::warning("network: disconnecting " + connection->address() + " after " +
                     std::to_string(connection->refusals_) + " refused messages");
        dropPeer(connection);
    }
}

void Session::reportRefusal(const NetConnectionRef& connection, std::string_view reason) { refuse(connection, reason); }

// Ends a connection from this side. On the host the seat is given up with it, so the player's
// objects go too.
void Session::dropPeer(const NetConnectionRef& connection) {
    if (connection->isToServer()) {
        // A hostile host: leave it.
        if (client_ && connection == toServer_) {
            const bool wasReady = clientReady_;
            client_->disconnectNow(connection->peer_);
            clientConnectionEnded(wasReady);
        }
        return;
    }
    if (!server_ || connection->isLocal()) return;
    server_->disconnectNow(connection->peer_);
    // Dropped on purpose: no seat is kept for it.
    serverPeerGone(connection, false);
}

// Lets the game turn a connected remote device away with a reason. A device already refused is on
// its way out and is left alone.
void Session::dismiss(const NetConnectionRef& connection, const std::string& reason) {
    if (!server_ || !connection || connection->isLocal() || connection->isToServer() || !connection->connected_ ||
        connection->refused_)
        return;
    refuseDevice(connection, reason);
}

void Session::dropIdlePeers() {
    const double t = now();
    // Collected first, because dropPeer erases from peers_ and would upset a loop over it.
    std::vector<std::pair<NetConnectionRef, std::string>> idle;
    for (const auto& [peer, c] : peers_) {
        if (c->askedForPlayer_) continue;
        // Two limits follow each other: from connecting to the hello, and from the hello to the
        // request for a player. After that request a device is no longer considered here.
        if (!c->helloDone_ && t - c->connectedAt_ > options_.helloSeconds)
            idle.emplace_back(c, "no hello");
        else if (c->helloDone_ && t - c->helloAt_ > options_.playerRequestSeconds)
            idle.emplace_back(c, "no request for a player");
    }
    for (auto& [c, what] : idle) {
        Log::warning("network: dropping " + c->address() + ": " + what + " within " +
                     std::to_string(static_cast<int>(c->helloDone_ ? options_.playerRequestSeconds
                                                                   : options_.helloSeconds)) +
                     " s");
        dropPeer(c);
    }
}

void Session::keepASlotFree() {
    // Called when the new peer is already in the map. With maxPeers at 4, the fourth arrival makes
    // this drop one and keep three, so the next device finds a slot.
    if (peers_.size() < options_.maxPeers) return;
    // Leaving anyway first, then silent, then admitted but not playing;
    // the oldest of each. A device with a player is never chosen.
    auto rank = [](const NetConnection& c) { return c.refused_ ? 0 : !c.helloDone_ ? 1 : 2; };
    NetConnectionRef victim;
    for (const auto& [peer, c] : peers_) {
        if (c->askedForPlayer_ && !c->refused_) continue;
        // The lower rank goes first, and the earlier connectedAt_ breaks a tie: of two silent
        // devices that connected at 3.0 and 5.0, the one from 3.0 is dropped.
        if (!victim || rank(*c) < rank(*victim) ||
            (rank(*c) == rank(*victim) && c->connectedAt_ < victim->connectedAt_))
            victim = c;
    }
    // Without a candidate the peers are all players, and the host simply stays full.
    if (!victim) return;
    Log::warning("network: dropping " + victim->address() + " to keep a slot free for a player");
    dropPeer(victim);
}

void Session::refuseDevice(const NetConnectionRef& connection, const std::string& reason) {
    Log::warning("network: refusing the device at " + connection->address() + ": " + reason);
    NetWriter w;
    w.writeText(reason.substr(0, NetLimits::kMaxText));
    queue(connection, static_cast<std::uint16_t>(NetMessageType::Refuse), bytesOf(w));
    // Sent without waiting for flush, so the reason is handed to the transport before the
    // disconnect is asked for. The peer stays in peers_ for now, and refused_ makes
    // receiveOnServer ignore what it still sends.
    sendQueued(connection, *server_);
    server_->disconnectLater(connection->peer_);
    connection->refused_ = true;
}

// ---- receiving ----------------------------------------------------------------

int Session::inputDescriptor() const {
    // A host reads from its listening transport, a joining device from its client transport.
    // Between attempts to reconnect there is neither, and the result is -1.
    const NetTransport* transport = server_ ? server_.get() : client_.get();
    return transport ? transport->descriptor() : -1;
}

bool Session::waitForInput(std::chrono::microseconds timeout) {
    if (NetTransport* transport = server_ ? server_.get() : client_.get()) return transport->waitForData(timeout);
    // With no transport to wait on, the time is slept through, so a caller's loop keeps its pace.
    std::this_thread::sleep_for(timeout);
    return false;
}

void Session::receive() {
    if (server_) receiveOnServer();
    // client_ is null only between attempts here, so a new one does not start while another is
    // under way.
    if (resuming_ && !client_ && now() >= nextAttemptAt_) reconnect();
    if (client_) receiveOnClient();
}

void Session::reconnect() {
    // Set before trying, so an attempt that fails at once also has to wait for the interval.
    nextAttemptAt_ = now() + kReconnectInterval;
    std::string error;
    std::uint32_t peer = 0;
    client_ = NetTransport::connect(hostAddress_, hostPort_, error, peer);
    if (!client_) {
        Log::info("network: can't connect to the host again yet: " + error);
        return;
    }
    // The same connection object is used again and keeps its token and stream; only what belonged
    // to the old link is reset. The bytes in outgoing_ can go, as the numbered messages among them
    // are in the stream.
    toServer_->peer_ = peer;
    toServer_->connected_ = true;
    toServer_->outgoing_.clear();
    toServer_->backlog_.clear();
    toServer_->rateWindowStart_ = -1;
    clientConnected_ = false;
    Log::info("network: connecting to " + toServer_->address() + " again");
}

// Splits a packet into frames and counts them against the sender's limit. False means that none of
// the packet may be handled, even if part of it was well formed.
bool Session::admitPacket(const NetConnectionRef& from, std::span<const std::uint8_t> packet,
                          std::vector<NetFrame>& frames) {
    if (packet.size() > NetLimits::kMaxPacket) {
        refuse(from, "packet of " + std::to_string(packet.size()) + " bytes is over the bound");
        return false;
    }
    std::string error;
    if (!splitFrames(packet, frames, error)) {
        frames.clear();
        refuse(from, error);
        return false;
    }
    const double t = now();
    // The windows are fixed, not sliding: a sender may use up one window at its end and the next
    // at its start.
    if (from->rateWindowStart_ < 0 || t - from->rateWindowStart_ >= 1.0) {
        from->rateWindowStart_ = t;
        from->rateCount_ = 0;
    }
    from->rateCount_ += static_cast<int>(frames.size());
    // The count stays over the limit until the window ends, so each further packet in it is one
    // more refusal, and a steady flood leads to a disconnect.
    if (from->rateCount_ > NetLimits::kMaxMessagesPerSecond) {
        frames.clear();
        refuse(from, "more than " + std::to_string(NetLimits::kMaxMessagesPerSecond) + " messages a second");
        return false;
    }
    if (netLog_)
        for (const NetFrame& f : frames) netLog_->message(t, "recv", from->address(), f.type, f.payload);
    return true;
}

void Session::receiveOnServer() {
    if (localAddPlayerPending_ && localToClient_) {
        localAddPlayerPending_ = false;
        localToClient_->askedForPlayer_ = true;
        if (hooks_.clientConnect) hooks_.clientConnect(toServer_);
        if (hooks_.serverAddPlayer) hooks_.serverAddPlayer(localToClient_, 0);
        // A hook may have stopped the host.
        if (!server_) return;
    }
    NetTransport::Event event;
    // Handling an event can stop the host, through a hook for example, so server_ is tested again
    // before each poll.
    while (server_ && server_->poll(event)) {
        switch (event.kind) {
        case NetTransport::Event::Kind::Connected: {
            auto c = std::make_shared<NetConnection>(nextConnectionId_++, server_->peerAddress(event.peer), false,
                                                     false);
            c->peer_ = event.peer;
            c->connectedAt_ = now();
            peers_[event.peer] = c;
            Log::info("network: " + c->address() + " connected");
            keepASlotFree();
            break;
        }
        case NetTransport::Event::Kind::Disconnected: {
            auto it = peers_.find(event.peer);
            // A device that said goodbye left on purpose: no seat is kept.
            if (it != peers_.end()) serverPeerGone(it->second, !event.goodbye);
            break;
        }
        case NetTransport::Event::Kind::Received: {
            auto it = peers_.find(event.peer);
            if (it == peers_.end()) break;
            // A copy of the shared pointer, because handling a frame can erase this peer from the
            // map.
            NetConnectionRef from = it->second;
            if (from->refused_) break;
            std::vector<NetFrame> frames;
            if (!admitPacket(from, event.data, frames)) break;
            for (const NetFrame& f : frames) {
                // Tested for each frame, since the one before it may have got the sender refused
                // or dropped.
                if (!server_ || !from->connected_ || from->refused_) break;
                handleServerMessage(from, f.type, f.payload);
            }
            break;
        }
        }
    }
    // Comes after the events, so a hello or request that has already arrived counts before its
    // sender is judged idle.
    if (server_) dropIdlePeers();
}

// Takes the connection by value, because the caller may pass the very map element that is erased
// here. mayHold is false for a deliberate end, which leaves no seat behind.
void Session::serverPeerGone(NetConnectionRef connection, bool mayHold) {
    if (!connection->connected_) return;
    connection->connected_ = false;
    peers_.erase(connection->peer_);
    Log::info("network: " + connection->address() + " disconnected");
    // A device that was not ready yet has no objects here, so there is no seat to end and the
    // disconnect hook is not called.
    if (!connection->ready_) return;
    // The hook stands last, so the game is asked only about a seat that has a stream to resume
    // from and a player to return to.
    if (mayHold && connection->stream_ && connection->askedForPlayer_ && hooks_.serverHold &&
        hooks_.serverHold(connection)) {
        connection->held_ = true;
        // Waiting bytes belong to the old link. The numbered messages among them are still in the
        // stream, from which the returning device is served.
        connection->outgoing_.clear();
        connection->backlog_.clear();
        held_.push_back(connection);
        Log::info("network: the seat of " + connection->address() + " is kept for its return");
        return;
    }
    endSeat(connection);
}

// Gives up a held seat; a connection that is not held is ignored. It leaves held_ before endSeat,
// so the destroy messages for its player are not queued to it.
void Session::releaseSeat(const NetConnectionRef& connection) {
    auto it = std::find(held_.begin(), held_.end(), connection);
    if (it == held_.end()) return;
    held_.erase(it);
    connection->held_ = false;
    Log::info("network: the seat of " + connection->address() + " is given up");
    endSeat(connection);
}

void Session::endSeat(const NetConnectionRef& connection) {
    // Called while the player's objects still exist, so the game can look at them one last time.
    if (hooks_.serverDisconnect) hooks_.serverDisconnect(connection);
    // Gathered first, because unspawn erases from objects_.
    std::vector<GameObject*> owned;
    for (auto& [netId, ptr] : objects_)
        if (NetworkIdentity* i = ptr.get(); i && i->owner_ == connection) owned.push_back(&i->gameObject());
    for (GameObject* o : owned) unspawn(*o);
}

void Session::handleServerMessage(const NetConnectionRef& from, std::uint16_t type,
                                  std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    if (!from->helloDone_) {
        if (type != static_cast<std::uint16_t>(NetMessageType::Hello)) {
            refuse(from, "message before the hello");
            return;
        }
        const std::uint32_t version = r.readUInt();
        const std::uint32_t hash = r.readUInt();
        // A device coming back adds its seat's token and what it has received.
        std::uint64_t token = 0;
        std::uint32_t received = 0;
        if (r.ok() && !r.atEnd()) {
            const std::uint64_t high = r.readUInt();
            // The token travels as two 32-bit halves, the high one first: 1 and 2 make
            // 0x0000000100000002. high is 64 bits wide, so the shift loses nothing.
            token = (high << 32) | r.readUInt();
            received = r.readUInt();
            if (token == 0) r.fail("a seat token of 0");
        }
        // The hello is read to its end and checked once, so missing values and surplus bytes are
        // refused alike.
        if (!r.ok() || !r.atEnd()) {
            refuse(from, "malformed hello");
            return;
        }
        // Both must match, because calls and state are read by layouts each device looks up in its
        // own registry.
        if (version != NetLimits::kProtocolVersion || hash != NetRegistry::hash()) {
            refuseDevice(from, "This device runs another version of the game");
            return;
        }
        from->helloDone_ = true;
        // The time allowed for the request for a player runs from here.
        from->helloAt_ = now();
        if (token != 0) {
            // A returning device does not pass serverConnect; serverResume reports it instead.
            resumeSeat(from, token, received);
            return;
        }
        if (hooks_.serverConnect) {
            if (auto reason = hooks_.serverConnect(from)) {
                refuseDevice(from, *reason);
                return;
            }
        }
        sendAllObjectsTo(from);
        return;
    }
    switch (static_cast<NetMessageType>(type)) {
    case NetMessageType::Command:
        // Counted before the command is judged, because the sender has counted it as well. Leaving
        // out a refused command would put the two counts apart for good.
        if (from->stream_) from->stream_->received();
        handleCommand(from, payload);
        return;
    case NetMessageType::Ack:
        takeAck(from, payload);
        return;
    case NetMessageType::AddPlayer: {
        // The value is read only to check the message's form; the hook is given 0.
        r.readUInt();
        if (!r.ok() || !r.atEnd()) {
            refuse(from, "malformed request for a player");
            return;
        }
        if (from->askedForPlayer_) {
            refuse(from, "a second request for a player");
            return;
        }
        // From here on the device counts as a player: dropIdlePeers and keepASlotFree pass it
        // over, and its seat may be held after a drop.
        from->askedForPlayer_ = true;
        if (hooks_.serverAddPlayer) hooks_.serverAddPlayer(from, 0);
        return;
    }
    default:
        refuse(from, "unexpected message type " + std::to_string(type));
        return;
    }
}

// Brings a newly admitted device up to the present: the state of each object, then the ready
// message with the token for its seat.
void Session::sendAllObjectsTo(const NetConnectionRef& connection) {
    for (auto& [netId, ptr] : objects_) {
        NetworkIdentity* identity = ptr.get();
        if (!identity) continue;
        NetWriter w;
        writeSpawn(w, *identity, identity->owner_ == connection);
        queue(connection, static_cast<std::uint16_t>(NetMessageType::Spawn), bytesOf(w));
    }
    connection->token_ = newToken();
    NetWriter w;
    w.writeUInt(static_cast<std::uint32_t>(connection->token_ >> 32));
    w.writeUInt(static_cast<std::uint32_t>(connection->token_));
    // Goes after the spawns, so the client has the objects before it becomes ready and accepts
    // calls on them.
    queue(connection, static_cast<std::uint16_t>(NetMessageType::Ready), bytesOf(w));
    connection->ready_ = true;
    // Created last, so the spawns and the ready message above are not counted. The client creates
    // its own stream on the ready message, and the two begin counting at the same point.
    connection->stream_ = std::make_shared<NetStream>();
}

void Session::resumeSeat(const NetConnectionRef& from, std::uint64_t token, std::uint32_t received) {
    NetConnectionRef seat;
    for (const NetConnectionRef& c : held_)
        if (c->token_ == token) seat = c;
    // Back before this host noticed it had gone (a new address, say).
    for (const auto& [peer, c] : peers_)
        if (!seat && c != from && c->ready_ && c->token_ == token) seat = c;
    // Besides an unknown token, this catches a seat whose stream was given up for its size.
    if (!seat || !seat->stream_) {
        Log::warning("network: " + from->address() + " asked for a seat with a token this host did not give");
        refuseDevice(from, "This game already has two players");
        return;
    }
    std::vector<std::vector<std::uint8_t>> missed;
    // A device that has 7 of 10 numbered messages needs the last 3 again. This is settled before
    // the seat is touched, so a refusal here leaves it as it was.
    if (!seat->stream_->after(received, missed)) {
        Log::warning("network: " + from->address() + " says it has " + std::to_string(received) + " of " +
                     std::to_string(seat->stream_->sentCount()) + " messages; its seat can't be taken back");
        refuseDevice(from, "This game can't be picked up again");
        return;
    }
    // The old link is ended by hand: serverPeerGone would ask the hook to hold the seat or destroy
    // the player that is being taken back.
    if (seat->connected_) {
        server_->disconnectNow(seat->peer_);
        peers_.erase(seat->peer_);
        seat->connected_ = false;
    }
    held_.erase(std::remove(held_.begin(), held_.end(), seat), held_.end());
    seat->held_ = false;
    from->token_ = seat->token_;
    // The stream moves over with its counts, so numbering continues where it stood and both sides
    // still agree.
    from->stream_ = std::move(seat->stream_);
    from->stream_->acknowledged(received);
    from->ready_ = true;
    // The player exists already, so the device may not ask for another and is not taken for idle.
    from->askedForPlayer_ = true;
    // handleCommand compares the owner with the sender; if the objects stayed with the old
    // connection, the returned device's commands would be refused.
    for (auto& [netId, ptr] : objects_)
        if (NetworkIdentity* i = ptr.get(); i && i->owner_ == seat) i->owner_ = from;
    NetWriter w;
    w.writeUInt(from->stream_->receivedCount());
    queue(from, static_cast<std::uint16_t>(NetMessageType::Resume), bytesOf(w));
    const std::size_t resent = missed.size();
    // Resent frames follow the resume message, because the client counts numbered messages only
    // once that has made it ready.
    sendAgain(from, missed);
    Log::info("network: " + from->address() + " took back the seat of " + seat->address() + "; " +
              std::to_string(resent) + " messages sent again");
    // Called last, so what the game sends from the hook lines up behind the resent messages.
    if (hooks_.serverResume) hooks_.serverResume(seat, from);
}

// Offers a call to the object's components in order, and the first whose class knows the number
// takes it. True means it was dealt with, even when its arguments were refused, so the caller does
// not report an unknown identifier as well.
bool Session::runCall(const NetConnectionRef& from, NetworkIdentity& identity, std::uint32_t id,
                      std::span<const std::uint8_t> argBytes, CallLookup lookup) {
    for (NetworkBehaviour* b : identity.behaviours()) {
        const NetCall* call = lookup(b->netClassName(), id);
        if (!call) continue;
        std::string why;
        if (!argsValid(NetReader(argBytes), call->args, why)) {
            refuse(from, call->name + ": " + why);
            return true;
        }
        // A new reader starts again at the first argument, now that the whole list is known to be
        // well formed.
        NetReader args(argBytes);
        call->invoker(*b, args);
        return true;
    }
    return false;
}

void Session::handleCommand(const NetConnectionRef& from, std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    const std::uint32_t id = r.readUInt();
    const std::uint32_t netId = r.readUInt();
    if (!r.ok()) {
        refuse(from, std::string("command: ") + r.error());
        return;
    }
    NetworkIdentity* identity = find(netId);
    if (!identity) {
        refuse(from, "command " + hex(id) + " on unknown object " + std::to_string(netId));
        return;
    }
    // An owner is set by addPlayerForConnection and moved by resumeSeat, so scene objects have
    // none and take no commands.
    if (identity->owner_ != from) {
        refuse(from, "command " + hex(id) + " on object " + std::to_string(netId) + ", which is not its own player");
        return;
    }
    if (runCall(from, *identity, id, r.rest(), &NetRegistry::command)) return;
    refuse(from, "unknown command identifier " + hex(id) + " on object " + std::to_string(netId));
}

// The host runs this for its own client too, with localToClient_ as the sender, so refusals go to
// from and not to toServer_.
void Session::handleRpc(const NetConnectionRef& from, std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    const std::uint32_t id = r.readUInt();
    const std::uint32_t netId = r.readUInt();
    if (!r.ok()) {
        refuse(from, std::string("remote call: ") + r.error());
        return;
    }
    NetworkIdentity* identity = find(netId);
    if (!identity) {
        refuse(from, "remote call " + hex(id) + " on unknown object " + std::to_string(netId));
        return;
    }
    if (runCall(from, *identity, id, r.rest(), &NetRegistry::rpc)) return;
    refuse(from, "unknown remote call identifier " + hex(id) + " on object " + std::to_string(netId));
}

void Session::receiveOnClient() {
    NetTransport::Event event;
    while (client_ && client_->poll(event)) {
        switch (event.kind) {
        case NetTransport::Event::Kind::Connected: {
            // The link stands, but calls have to wait: clientReady_ is set by the ready or resume
            // message.
            clientConnected_ = true;
            toServer_->peer_ = event.peer;
            NetWriter w;
            w.writeUInt(NetLimits::kProtocolVersion);
            w.writeUInt(NetRegistry::hash());
            // The token names the seat, and the count tells the host after which message to begin
            // sending again.
            if (resuming_) {
                w.writeUInt(static_cast<std::uint32_t>(toServer_->token_ >> 32));
                w.writeUInt(static_cast<std::uint32_t>(toServer_->token_));
                w.writeUInt(toServer_->stream_->receivedCount());
            }
            queue(toServer_, static_cast<std::uint16_t>(NetMessageType::Hello), bytesOf(w));
            break;
        }
        case NetTransport::Event::Kind::Disconnected:
            if (event.goodbye) hostSaidGoodbye_ = true;
            clientConnectionEnded(clientReady_);
            return;
        case NetTransport::Event::Kind::Received: {
            NetConnectionRef from = toServer_;
            std::vector<NetFrame> frames;
            if (!admitPacket(from, event.data, frames)) break;
            for (const NetFrame& f : frames) {
                // A frame can end the client, and a hook may even have started another one; the
                // rest of the packet belongs to the old connection.
                if (!client_ || toServer_ != from) break;
                handleClientMessage(f.type, f.payload);
            }
            break;
        }
        }
    }
}

// Decides how a lost connection ends: kept for reconnecting, reported as a disconnect if it had
// been ready, or reported as a failed attempt. In the last two cases the client stops.
void Session::clientConnectionEnded(bool wasReady) {
    NetConnectionRef connection = toServer_;
    const bool wasConnected = clientConnected_;
    const bool goodbye = hostSaidGoodbye_;
    // Cleared at once, so a later connection does not inherit the goodbye.
    hostSaidGoodbye_ = false;
    // Reconnecting needs a stream to resume from, and neither a refusal nor a goodbye from the
    // host. The hook is asked only when a ready link is lost; while resuming, a failed attempt
    // leads to the next without asking again.
    if (connection && connection->stream_ && !refusedByHost_ && !goodbye &&
        (resuming_ || (wasReady && hooks_.clientHold && hooks_.clientHold(connection)))) {
        // Keep everything and try again; the attempt that failed is let go.
        if (!resuming_) Log::info("network: the link to " + connection->address() + " went; connecting again");
        // Nothing here limits the number of attempts. They go on until the seat is taken back, the
        // host refuses or says goodbye, or the client is stopped.
        resuming_ = true;
        client_.reset();
        connection->connected_ = false;
        clientConnected_ = false;
        clientReady_ = false;
        return;
    }
    // A seat that was being taken back ends as the connection it was.
    wasReady = wasReady || resuming_;
    resuming_ = false;
    if (connection) connection->connected_ = false;
    if (wasReady) {
        if (hooks_.clientDisconnect) hooks_.clientDisconnect(connection);
    } else if (!refusedByHost_) {
        // wasConnected tells a host that closed the link before the client was ready from one that
        // did not answer. After a refusal this is skipped, as clientRefused has already told the
        // game.
        const std::string why = wasConnected ? "the host closed the connection"
                                             : "no answer from " + (connection ? connection->address() : std::string("the host"));
        if (hooks_.clientConnectFailed) hooks_.clientConnectFailed(why);
    }
    refusedByHost_ = false;
    // The default handling: the client stops.
    stopClient();
}

void Session::handleClientMessage(std::uint16_t type, std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    switch (static_cast<NetMessageType>(type)) {
    case NetMessageType::Refuse: {
        std::string reason = r.readText();
        // An unreadable reason is replaced by a general one; the refusal stands either way.
        if (!r.ok()) reason = "refused by the host";
        Log::warning("network: the host refused this device: " + reason);
        // The client is not stopped here. The flag makes clientConnectionEnded neither reconnect
        // nor report a failed attempt once the link closes.
        refusedByHost_ = true;
        if (hooks_.clientRefused) hooks_.clientRefused(reason);
        return;
    }
    case NetMessageType::Spawn:
        // Counted only when ready, to match the host, whose stream begins after the first spawns.
        // As on the host, counting comes before handling, whether or not the message is then
        // accepted.
        if (toServer_->stream_ && clientReady_) toServer_->stream_->received();
        handleSpawn(payload);
        return;
    case NetMessageType::SyncUpdate:
        if (toServer_->stream_ && clientReady_) toServer_->stream_->received();
        handleSync(payload);
        return;
    case NetMessageType::Destroy:
        if (toServer_->stream_ && clientReady_) toServer_->stream_->received();
        handleDestroy(payload);
        return;
    case NetMessageType::Ack:
        takeAck(toServer_, payload);
        return;
    case NetMessageType::Resume: {
        const std::uint32_t count = r.readUInt();
        std::vector<std::vector<std::uint8_t>> missed;
        // count is how many commands the host has taken in, and missed receives the ones after it.
        // A resume message that was not asked for is refused.
        if (!r.ok() || !r.atEnd() || !resuming_ || !toServer_->stream_ || !toServer_->stream_->after(count, missed)) {
            refuse(toServer_, "unexpected resume message");
            return;
        }
        toServer_->stream_->acknowledged(count);
        const std::size_t resent = missed.size();
        sendAgain(toServer_, missed);
        // Changed after the missed commands are lined up, so a command made in the hook below goes
        // behind them.
        resuming_ = false;
        clientConnected_ = true;
        clientReady_ = true;
        Log::info("network: back at " + toServer_->address() + "; " + std::to_string(resent) +
                  " commands sent again");
        if (hooks_.clientResume) hooks_.clientResume(toServer_);
        return;
    }
    case NetMessageType::Rpc:
        if (toServer_->stream_ && clientReady_) toServer_->stream_->received();
        if (!clientReady_) {
            refuse(toServer_, "remote call before the objects were sent");
            return;
        }
        handleRpc(toServer_, payload);
        return;
    case NetMessageType::Ready: {
        const std::uint64_t high = r.readUInt();
        const std::uint64_t token = (high << 32) | r.readUInt();
        // A second ready message would replace the stream and lose its counts, and a client that
        // is resuming has to be answered with a resume message.
        if (clientReady_ || resuming_ || !r.ok() || !r.atEnd()) {
            refuse(toServer_, "unexpected ready message");
            return;
        }
        toServer_->token_ = token;
        toServer_->stream_ = std::make_shared<NetStream>();
        clientReady_ = true;
        Log::info("network: connected to " + toServer_->address());
        NetConnectionRef connection = toServer_;
        if (hooks_.clientConnect) hooks_.clientConnect(connection);
        // The hook may have stopped the client or started another, and the request for a player
        // must not go to that one.
        if (!client_ || toServer_ != connection) return;
        // Ask for this device's player at once, as the host's own client does.
        NetWriter w;
        w.writeUInt(0);
        queue(toServer_, static_cast<std::uint16_t>(NetMessageType::AddPlayer), bytesOf(w));
        return;
    }
    default:
        refuse(toServer_, "unexpected message type " + std::to_string(type));
        return;
    }
}

void Session::handleSpawn(std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    const std::uint32_t netId = r.readUInt();
    const std::uint32_t assetId = r.readUInt();
    const std::uint8_t flags = r.readByte();
    if (!r.ok()) {
        refuse(toServer_, std::string("spawn: ") + r.error());
        return;
    }
    // The known flag is 1, so 0 and 1 pass, while 2 or 3 is refused.
    if (flags & ~kSpawnLocalPlayer) {
        refuse(toServer_, "spawn with unknown flags");
        return;
    }
    if (assetId == 0) {
        NetworkIdentity* identity = find(netId);
        // Template number 0 speaks of a scene object, so a number held by a spawned one does not
        // fit.
        if (!identity || identity->spawned_) {
            refuse(toServer_, "state of unknown scene object " + std::to_string(netId));
            return;
        }
        auto behaviours = identity->behaviours();
        std::string why;
        if (!stateValid(NetReader(r.rest()), behaviours, true, why)) {
            refuse(toServer_, "state of scene object " + std::to_string(netId) + ": " + why);
            return;
        }
        identity->session_ = this;
        NetReader state(r.rest());
        for (NetworkBehaviour* b : behaviours) b->OnDeserialize(state, true);
        // A second loop, so that each component is notified only after the whole object has its
        // new values.
        for (NetworkBehaviour* b : behaviours) b->onSyncVarsChanged();
        return;
    }
    // Numbers below 1000 belong to the scene, so a spawn under 999 is refused, as is one under a
    // number still in use.
    if (netId < NetworkIdentity::kFirstSpawnedId || find(netId)) {
        refuse(toServer_, "spawn under object number " + std::to_string(netId) + ", which is taken or reserved");
        return;
    }
    auto h = spawnHandlers_.find(assetId);
    if (h == spawnHandlers_.end() || !h->second.make) {
        refuse(toServer_, "spawn of unknown template " + std::to_string(assetId));
        return;
    }
    // The object has to be built before its state can be checked, since the layout comes from its
    // components. That is why the failures below hand it back to unmake.
    GameObject* object = h->second.make();
    NetworkIdentity* identity = object ? object->getComponent<NetworkIdentity>() : nullptr;
    if (!identity) {
        if (object && h->second.unmake) h->second.unmake(*object);
        refuse(toServer_, "template " + std::to_string(assetId) + " builds no networked object");
        return;
    }
    auto behaviours = identity->behaviours();
    std::string why;
    if (!stateValid(NetReader(r.rest()), behaviours, true, why)) {
        if (h->second.unmake) h->second.unmake(*object);
        refuse(toServer_, "state of spawned object " + std::to_string(netId) + ": " + why);
        return;
    }
    identity->netId_ = netId;
    // Taken from the message, so handleDestroy later finds the handler that built the object,
    // whatever number the template carries.
    identity->assetId_ = assetId;
    identity->spawned_ = true;
    identity->session_ = this;
    identity->localPlayer_ = (flags & kSpawnLocalPlayer) != 0;
    objects_[netId] = identity;
    // Read only after the identity is filled in, so code that reacts to the variables can already
    // ask for the object's number, session and local player flag.
    NetReader state(r.rest());
    for (NetworkBehaviour* b : behaviours) b->OnDeserialize(state, true);
    for (NetworkBehaviour* b : behaviours) b->onSyncVarsChanged();
}

void Session::handleSync(std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    const std::uint32_t netId = r.readUInt();
    if (!r.ok()) {
        refuse(toServer_, std::string("variable update: ") + r.error());
        return;
    }
    NetworkIdentity* identity = find(netId);
    if (!identity) {
        refuse(toServer_, "variable update of unknown object " + std::to_string(netId));
        return;
    }
    auto behaviours = identity->behaviours();
    std::string why;
    // The state of all components is checked before the first is changed, so a malformed update
    // leaves the object as it was.
    if (!stateValid(NetReader(r.rest()), behaviours, false, why)) {
        refuse(toServer_, "variable update of object " + std::to_string(netId) + ": " + why);
        return;
    }
    NetReader state(r.rest());
    for (NetworkBehaviour* b : behaviours) b->OnDeserialize(state, false);
    for (NetworkBehaviour* b : behaviours) b->onSyncVarsChanged();
}

void Session::handleDestroy(std::span<const std::uint8_t> payload) {
    NetReader r(payload);
    const std::uint32_t netId = r.readUInt();
    if (!r.ok() || !r.atEnd()) {
        refuse(toServer_, "malformed destroy");
        return;
    }
    NetworkIdentity* identity = find(netId);
    // Only spawned objects can be destroyed by message; scene objects stay with the scene.
    if (!identity || !identity->spawned_) {
        refuse(toServer_, "destroy of unknown object " + std::to_string(netId));
        return;
    }
    const std::uint32_t assetId = identity->assetId();
    GameObject& object = identity->gameObject();
    // Taken out of the map before unmake, so a forget during destruction finds no entry. No
    // message goes out, as a joining client has no server_.
    removeSpawned(*identity);
    auto h = spawnHandlers_.find(assetId);
    if (h != spawnHandlers_.end() && h->second.unmake) h->second.unmake(object);
}

}  // namespace vantor
