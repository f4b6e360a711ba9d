#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace vantor {

// UDP transport on ENet: one channel, reliable and ordered. A host listens
// on every local address; a client has one peer, the host. Peers are named
// by numbers so nothing outside holds ENet's pointers.
class NetTransport {
public:
    struct Event {
        enum class Kind { Connected, Disconnected, Received };
        Kind kind = Kind::Received;
        std::uint32_t peer = 0;
        std::vector<std::uint8_t> data;
        // Disconnected: the other end said goodbye, rather than going silent.
        bool goodbye = false;
    };

    // Listens on `port` of every local address (0: a port the system picks)
    // for up to maxPeers peers. Null with the reason when it can't (port in
    // use, no ENet).
    static std::unique_ptr<NetTransport> listen(std::uint16_t port, std::size_t maxPeers, std::string& error);
    // Starts connecting to address:port; the Connected or Disconnected event
    // says how it went. `peer` is the host's number.
    static std::unique_ptr<NetTransport> connect(const std::string& address, std::uint16_t port, std::string& error,
                                                 std::uint32_t& peer);
    ~NetTransport();
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;

    // The next event, without waiting; false when there is none.
    bool poll(Event& event);
    // Blocks until a datagram has arrived for poll() or `timeout` has passed;
    // true when one has.
    bool waitForData(std::chrono::microseconds timeout);
    // The socket, readable when a datagram has arrived.
    int descriptor() const;
    // Queues one reliable packet on channel 0; false when the peer is gone.
    bool send(std::uint32_t peer, std::span<const std::uint8_t> packet);
    // Sends what is queued now instead of at the next poll.
    void flush();
    // After what is queued for it has gone out.
    void disconnectLater(std::uint32_t peer);
    // At once; the other end hears it if the one datagram arrives.
    void disconnectNow(std::uint32_t peer);
    // Everything queued for the peer has gone out and been acknowledged.
    bool allDelivered(std::uint32_t peer) const;
    // Forgets the peer without a word to it, as a pulled cable would.
    void abandon(std::uint32_t peer);
    std::string peerAddress(std::uint32_t peer) const;
    std::uint16_t localPort() const;

private:
    explicit NetTransport(ENetHost* host) : host_(host) {}
    ENetPeer* peerById(std::uint32_t peer) const;
    std::uint32_t adopt(ENetPeer* peer);

    ENetHost* host_;
    std::uint32_t nextPeer_ = 1;
};

}  // namespace vantor
