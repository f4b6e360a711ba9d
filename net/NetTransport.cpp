/*
 * Wraps one ENet host and hides its peer pointers behind numbers. adopt() stores a number in the
 * peer's own data field and peerById() searches the slots for it, so there is no second table to
 * keep in step with ENet. The owner has to keep calling poll(), which drives ENet's sending and
 * receiving as well as returning events, one a call. A number lasts until poll() returns the
 * Disconnected event, or until disconnectNow() or abandon() drops the peer.
 */
#include "net/NetTransport.h"

#include "net/NetLimits.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace vantor {

namespace {

bool ensureEnet(std::string& error) {
    static std::once_flag once;
    static bool ok = false;
    // Runs once for the process; a failed start is remembered, so later calls report it without
    // another attempt.
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    if (!ok) error = "the network library could not start";
    return ok;
}

// The game's own bounds instead of ENet's defaults (32 MB for one packet and
// for what a peer may have waiting): a packet over the bound is refused at
// its first fragment, before anything is allocated for it.
void setLimits(ENetHost* host) {
    host->maximumPacketSize = NetLimits::kMaxPacket;
    host->maximumWaitingData = NetLimits::kMaxWaitingData;
}

// A silent peer counts as gone after a few seconds rather than ENet's
// half a minute, and a connection attempt to nobody gives up as fast.
void setTimeouts(ENetPeer* peer) { enet_peer_timeout(peer, 32, 2000, 5000); }

// What an end that disconnects on purpose sends along; a peer that timed out
// brings 0.
constexpr enet_uint32 kGoodbye = 1;

// The number itself sits in the data pointer, with nothing allocated for it; a null pointer reads
// as 0, meaning no number yet.
std::uint32_t peerNumber(const ENetPeer* peer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

std::unique_ptr<NetTransport> NetTransport::listen(std::uint16_t port, std::size_t maxPeers, std::string& error) {
    if (!ensureEnet(error)) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    ENetHost* host = enet_host_create(&address, maxPeers, NetLimits::kChannels, 0, 0);
    if (!host) {
        error = "port " + std::to_string(port) + " is in use or can't be opened";
        return nullptr;
    }
    setLimits(host);
    return std::unique_ptr<NetTransport>(new NetTransport(host));
}

std::unique_ptr<NetTransport> NetTransport::connect(const std::string& address, std::uint16_t port,
                                                    std::string& error, std::uint32_t& peer) {
    if (!ensureEnet(error)) return nullptr;
    ENetAddress target{};
    if (enet_address_set_host(&target, address.c_str()) != 0) {
        error = "unknown address " + address;
        return nullptr;
    }
    target.port = port;
    ENetHost* host = enet_host_create(nullptr, 1, NetLimits::kChannels, 0, 0);
    if (!host) {
        error = "no socket for the connection";
        return nullptr;
    }
    setLimits(host);
    // Owned from here on, so the failure return below destroys the host through the destructor.
    std::unique_ptr<NetTransport> transport(new NetTransport(host));
    ENetPeer* p = enet_host_connect(host, &target, NetLimits::kChannels, NetLimits::kProtocolVersion);
    if (!p) {
        error = "can't start a connection to " + address;
        return nullptr;
    }
    setTimeouts(p);
    // Numbered before the connection is up, so the caller can match the event that follows; poll()
    // keeps a number already set.
    peer = transport->adopt(p);
    return transport;
}

NetTransport::~NetTransport() {
    if (!host_) return;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* p = &host_->peers[i];
        if (p->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(p, kGoodbye);
    }
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

std::uint32_t NetTransport::adopt(ENetPeer* peer) {
    const std::uint32_t id = nextPeer_++;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    return id;
}

ENetPeer* NetTransport::peerById(std::uint32_t id) const {
    // Slots without a number read as 0 and would match, for example a peer still in its handshake.
    if (id == 0) return nullptr;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* p = &host_->peers[i];
        if (p->state != ENET_PEER_STATE_DISCONNECTED && peerNumber(p) == id) return p;
    }
    return nullptr;
}

bool NetTransport::poll(Event& event) {
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (!e.peer->data) adopt(e.peer);
            setTimeouts(e.peer);
            event = {Event::Kind::Connected, peerNumber(e.peer), {}};
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            event = {Event::Kind::Disconnected, peerNumber(e.peer), {}, e.data == kGoodbye};
            // ENet reuses the slot; a number left here would pass to the next peer, since a
            // connect adopts only when data is null.
            e.peer->data = nullptr;
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            event = {Event::Kind::Received, peerNumber(e.peer), {}};
            event.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            enet_packet_destroy(e.packet);
            return true;
        }
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    return false;
}

int NetTransport::descriptor() const { return static_cast<int>(host_->socket); }

bool NetTransport::waitForData(std::chrono::microseconds timeout) {
    pollfd socket{};
    socket.fd = host_->socket;
    socket.events = POLLIN;
    // A negative wait becomes 0, as ppoll rejects a negative time. 1,500,000 microseconds, for
    // example, give 1 s and 500,000,000 ns.
    const auto micros = std::max<std::chrono::microseconds::rep>(timeout.count(), 0);
    const timespec limit{static_cast<time_t>(micros / 1000000), static_cast<long>(micros % 1000000) * 1000};
    return ppoll(&socket, 1, &limit, nullptr) > 0 && (socket.revents & POLLIN) != 0;
}

bool NetTransport::send(std::uint32_t peer, std::span<const std::uint8_t> packet) {
    ENetPeer* p = peerById(peer);
    // A peer still connecting or already disconnecting can have a number too, so finding it is not
    // enough.
    if (!p || p->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* pk = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!pk) return false;
    // ENet takes the packet over only when the send succeeds; otherwise it has to be freed here.
    if (enet_peer_send(p, 0, pk) != 0) {
        enet_packet_destroy(pk);
        return false;
    }
    return true;
}

void NetTransport::flush() { enet_host_flush(host_); }

void NetTransport::disconnectLater(std::uint32_t peer) {
    // The number stays until poll() returns the Disconnected event, but send() refuses the peer
    // from now on.
    if (ENetPeer* p = peerById(peer)) enet_peer_disconnect_later(p, kGoodbye);
}

void NetTransport::disconnectNow(std::uint32_t peer) {
    if (ENetPeer* p = peerById(peer)) {
        enet_peer_disconnect_now(p, kGoodbye);
        // ENet raises no event for this kind of disconnect, so poll() won't clear the number; left
        // set, it would pass to the slot's next peer.
        p->data = nullptr;
    }
}

bool NetTransport::allDelivered(std::uint32_t peer) const {
    const ENetPeer* p = peerById(peer);
    // An unknown peer, or one not fully connected, also gives false, so false alone doesn't mean
    // that data is still waiting.
    return p && p->state == ENET_PEER_STATE_CONNECTED && enet_list_empty(&p->sentReliableCommands) &&
           enet_list_empty(&p->outgoingCommands);
}

void NetTransport::abandon(std::uint32_t peer) {
    if (ENetPeer* p = peerById(peer)) {
        // A reset brings no event either, so the number is cleared here as in disconnectNow().
        p->data = nullptr;
        enet_peer_reset(p);
    }
}

std::string NetTransport::peerAddress(std::uint32_t peer) const {
    ENetPeer* p = peerById(peer);
    if (!p) return "?";
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    // ENet keeps the host in network byte order, as in_addr does, and the port in the machine's
    // order, so neither is converted.
    a.s_addr = p->address.host;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return std::string(text) + ":" + std::to_string(p->address.port);
}

std::uint16_t NetTransport::localPort() const { return host_->address.port; }

}  // namespace vantor
