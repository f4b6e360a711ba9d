#pragma once

#include "net/NetStream.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

class Session;

// One end of a link between two devices: on the host, one per joined
// device plus the host's own client; on a joining device, its link to the
// host. Game code keeps these as NetConnectionRef (a player's owner) and
// asks them only who they are; the session does the sending.
class NetConnection {
public:
    NetConnection(std::uint32_t id, std::string address, bool local, bool toServer)
        : id_(id), address_(std::move(address)), local_(local), toServer_(toServer) {}

    std::uint32_t id() const { return id_; }
    // "127.0.0.1:40123", or "local" for the host's own client.
    const std::string& address() const { return address_; }
    bool isLocal() const { return local_; }
    // A client's connection to the host, rather than the host's to a client.
    bool isToServer() const { return toServer_; }
    bool connected() const { return connected_; }
    // Messages of this peer refused so far.
    int refusals() const { return refusals_; }
    // Host side: the device has asked for its player.
    bool askedForPlayer() const { return askedForPlayer_; }
    // Host side: the device has gone silent and its seat (its objects, what
    // was sent to it) is kept for its return.
    bool held() const { return held_; }

private:
    friend class Session;

    std::uint32_t id_;
    std::string address_;
    bool local_;
    bool toServer_;
    bool connected_ = true;
    bool helloDone_ = false;  // host side: the peer's hello was accepted
    bool ready_ = false;      // host side: every object sent; receives calls
    bool refused_ = false;    // host side: told to go; nothing more is read
    bool askedForPlayer_ = false;
    int refusals_ = 0;
    double connectedAt_ = 0;  // host side, on the session's clock
    double helloAt_ = 0;
    double rateWindowStart_ = -1;
    int rateCount_ = 0;
    std::uint32_t peer_ = 0;
    std::vector<std::uint8_t> outgoing_;  // this frame's messages, framed
    // What is sent again after a return, and every message after it, go on
    // the wire at a pace the other end's limit on messages a second allows.
    std::deque<std::vector<std::uint8_t>> backlog_;
    double paceWindowStart_ = -1;
    int pacedInWindow_ = 0;
    // The seat's secret, given in the host's ready message: a returning
    // device is known by it, not by its address (which may have changed).
    std::uint64_t token_ = 0;
    std::shared_ptr<NetStream> stream_;  // from the ready message on
    bool held_ = false;
    double lastAckAt_ = -1;
    bool loseNext_ = false;
};

using NetConnectionRef = std::shared_ptr<NetConnection>;

}  // namespace vantor
