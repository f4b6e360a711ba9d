/*
 * Drives real sessions over loopback from a single thread, so network tests need no engine loop.
 * Every wait goes through pumpUntil, which steps the sessions and asks a condition after each
 * round. RawPeer owns a bare transport and must poll it inside that condition, because pumpUntil
 * steps sessions only. SessionPair starts the host before the client, then its pump moves traffic
 * between the two.
 */
#include "tests/net/support/NetTestRig.h"

#include "net/NetLimits.h"
#include "net/NetRegistry.h"

#include <thread>

namespace vantor::test {

// All sessions receive before any flushes, so what one flushes is read by another in a later round
// at the earliest. With maxRounds at 0 the condition is still asked once, at the end.
bool pumpUntil(const std::vector<Session*>& sessions, const std::function<bool()>& done, int maxRounds) {
    for (int round = 0; round < maxRounds; ++round) {
        for (Session* s : sessions) s->receive();
        for (Session* s : sessions) s->flush();
        if (done()) return true;
        std::this_thread::yield();
    }
    return done();
}

bool RawPeer::connect(Session& host, std::uint16_t port) {
    std::string error;
    transport_ = NetTransport::connect("127.0.0.1", port, error, peer_);
    if (!transport_) return false;
    // The wait also ends on a disconnect, so the result is joined with connected_ to report a
    // refusal as false.
    return pumpUntil({&host}, [this] {
        poll();
        return connected_ || disconnected_;
    }) && connected_;
}

void RawPeer::sendHello(std::uint32_t version, std::uint32_t hash) {
    NetWriter w;
    w.writeUInt(version);
    w.writeUInt(hash);
    sendFrame(NetMessageType::Hello, w);
}

void RawPeer::sendHello() { sendHello(NetLimits::kProtocolVersion, NetRegistry::hash()); }

void RawPeer::sendFrame(NetMessageType type, const NetWriter& payload) {
    sendFrame(static_cast<std::uint16_t>(type), payload.bytes());
}

void RawPeer::sendFrame(std::uint16_t type, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> packet;
    appendFrame(packet, type, payload);
    sendPacket(packet);
}

void RawPeer::sendPacket(std::span<const std::uint8_t> packet) {
    if (!transport_) return;
    transport_->send(peer_, packet);
    transport_->flush();
}

void RawPeer::poll() {
    if (!transport_) return;
    NetTransport::Event e;
    while (transport_->poll(e)) {
        if (e.kind == NetTransport::Event::Kind::Connected) connected_ = true;
        if (e.kind == NetTransport::Event::Kind::Disconnected) disconnected_ = true;
        if (e.kind == NetTransport::Event::Kind::Received) {
            // A packet is kept whole as well as split, since one packet can carry several frames.
            // Payloads are copied into frames_ because e is reused by the next poll.
            packets_.push_back(e.data);
            std::vector<NetFrame> frames;
            std::string error;
            splitFrames(e.data, frames, error);
            for (const NetFrame& f : frames) frames_.push_back({f.type, {f.payload.begin(), f.payload.end()}});
        }
    }
}

bool RawPeer::join(Session& host, std::uint16_t port) {
    if (!connect(host, port)) return false;
    sendHello();
    // frames_ is searched from its start each round, so the ready message counts wherever it
    // arrived. A disconnect ends the wait early and makes the join fail.
    return pumpUntil({&host}, [this] {
        poll();
        for (const Frame& f : frames_)
            if (f.type == static_cast<std::uint16_t>(NetMessageType::Ready)) return true;
        return disconnected_;
    }) && !disconnected_;
}

void RawPeer::askForPlayer() {
    NetWriter w;
    w.writeUInt(0);
    sendFrame(NetMessageType::AddPlayer, w);
}

bool SessionPair::start() {
    // The class, spawn handlers and hook are set up before either session starts, as starting them
    // may already create players.
    TestThing::registerNetworkClass();
    hostObjects.install(host);
    clientObjects.install(client);
    host.hooks().serverAddPlayer = [this](const NetConnectionRef& conn, int controller) {
        // The name is made before the push, so the first player is "player 1".
        GameObject* player = hostObjects.makeThing("player " + std::to_string(hostPlayers.size() + 1));
        hostPlayers.push_back(player);
        host.addPlayerForConnection(conn, *player, controller);
    };
    std::string error;
    if (!host.startHost(0, error)) return false;
    // The host was started on port 0, so the number to join is known only from host.port().
    if (!client.startClient("127.0.0.1", host.port(), error)) return false;
    return pumpUntil({&host, &client}, [this] { return client.find(1000) && client.find(1001); });
}

void SessionPair::pump(int rounds) {
    // Runs a fixed number of rounds with no condition, which also suits checks that nothing
    // changes.
    for (int i = 0; i < rounds; ++i) {
        host.receive();
        client.receive();
        host.flush();
        client.flush();
        std::this_thread::yield();
    }
}

TestThing* SessionPair::hostThing(std::uint32_t netId) {
    NetworkIdentity* i = host.find(netId);
    return i ? i->gameObject().getComponent<TestThing>() : nullptr;
}

TestThing* SessionPair::clientThing(std::uint32_t netId) {
    NetworkIdentity* i = client.find(netId);
    return i ? i->gameObject().getComponent<TestThing>() : nullptr;
}

}  // namespace vantor::test
