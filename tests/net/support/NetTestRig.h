#pragma once

#include "engine/GameObject.h"
#include "net/NetMessage.h"
#include "net/NetTransport.h"
#include "net/NetWriter.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"
#include "tests/net/support/TestThing.h"

#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

// Objects that live outside any engine scene, so two sessions can run in one
// process without an Engine: the tests own them and the spawn handlers make
// and remove them.
class ObjectPool {
public:
    static constexpr std::uint32_t kThingAsset = 7;

    GameObject* makeThing(const std::string& name) {
        auto object = GameObject::create(name);
        object->addComponent<NetworkIdentity>()->setAssetId(kThingAsset);
        object->addComponent<TestThing>();
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }
    void remove(GameObject& object) {
        std::erase_if(objects_, [&](const auto& o) { return o.get() == &object; });
    }
    std::size_t size() const { return objects_.size(); }
    void install(Session& session) {
        session.registerSpawnHandler(
            kThingAsset, [this] { return makeThing("spawned"); }, [this](GameObject& o) { remove(o); });
    }

private:
    std::vector<std::unique_ptr<GameObject>> objects_;
};

// Steps sessions (and raw peers) until a condition holds. Loopback packets
// need the kernel, so each round yields; the round limit only stops a
// broken run, it asserts nothing about speed.
bool pumpUntil(const std::vector<Session*>& sessions, const std::function<bool()>& done, int maxRounds = 200000);

// A peer that speaks the wire directly, to send what a correct session never
// would.
class RawPeer {
public:
    // Connects to 127.0.0.1:port and, while pumping the host, waits until the
    // connection is made.
    bool connect(Session& host, std::uint16_t port);
    // Hello with this build's version and hash (or the ones given).
    void sendHello(std::uint32_t version, std::uint32_t hash);
    void sendHello();
    void sendFrame(NetMessageType type, const NetWriter& payload);
    void sendFrame(std::uint16_t type, std::span<const std::uint8_t> payload);
    void sendPacket(std::span<const std::uint8_t> packet);
    // Polls the socket: frames received so far, in order; disconnected().
    void poll();
    struct Frame {
        std::uint16_t type;
        std::vector<std::uint8_t> payload;
    };
    const std::vector<Frame>& frames() const { return frames_; }
    std::vector<std::vector<std::uint8_t>> packets() const { return packets_; }
    bool connected() const { return connected_; }
    bool disconnected() const { return disconnected_; }
    // Pumps the host until this peer has been admitted (the ready message).
    bool join(Session& host, std::uint16_t port);
    // Asks for a player object (controller 0), as a joining device does.
    void askForPlayer();

private:
    std::unique_ptr<NetTransport> transport_;
    std::uint32_t peer_ = 0;
    bool connected_ = false;
    bool disconnected_ = false;
    std::vector<Frame> frames_;
    std::vector<std::vector<std::uint8_t>> packets_;
};

// A host and a joining session, each with its player (a TestThing), the way
// the lobby makes them.
struct SessionPair {
    ObjectPool hostObjects;
    ObjectPool clientObjects;
    // The host's clock: tests move it; nothing here waits on real time.
    double hostClock = 100.0;
    Session host{Session::Options{[this] { return hostClock; }, 4}};
    // The joining side's clock, when a test moves it; real time otherwise.
    std::optional<double> clientClock;
    Session client{Session::Options{[this] {
        if (clientClock) return *clientClock;
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }}};
    std::vector<GameObject*> hostPlayers;  // in creation order: host's own first

    // Starts both and pumps until the client holds both players.
    bool start();
    void pump(int rounds = 50);
    TestThing* hostThing(std::uint32_t netId);
    TestThing* clientThing(std::uint32_t netId);
};

}  // namespace vantor::test
