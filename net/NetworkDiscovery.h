#pragma once

#include "engine/Component.h"
#include "engine/FrameHook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

// Local broadcast discovery. The broadcasting side (a host) sends its
// announcement about once a second to the configured broadcast address and,
// when that is the limited broadcast address, also to every interface's
// directed broadcast address (routers and phones often filter the former,
// and without a default route it cannot be sent at all). The listening side
// hands every announcement of this game and protocol version to
// OnReceivedBroadcast with the sender's address; anything else is dropped
// with a log line. The announcement: the word, the protocol version and the
// session port, separated by spaces.
class NetworkDiscovery : public Component, public FrameHook {
public:
    static constexpr const char* kWord = "VANTOR";
    static constexpr const char* kLimitedBroadcast = "255.255.255.255";
    // An announcement longer than this is not one of ours.
    static constexpr std::size_t kMaxPayload = 64;

    std::uint16_t broadcastPort = 47777;
    std::string broadcastAddress = kLimitedBroadcast;
    float broadcastInterval = 1.0f;  // seconds of real time
    // The session port announced.
    std::uint16_t sessionPort = 7777;

    NetworkDiscovery();
    ~NetworkDiscovery() override;

    // Gets the discovery ready; false (logged) when no socket can be made.
    bool Initialize();
    // The host's side: announces at once and then every interval.
    bool StartAsServer();
    // The joining side: listens on broadcastPort.
    bool StartAsClient();
    void StopBroadcast();
    bool isServer() const { return mode_ == Mode::Server; }
    bool isClient() const { return mode_ == Mode::Client; }
    bool running() const { return mode_ != Mode::Off; }
    const std::string& lastError() const { return lastError_; }

    // The announcement this build sends.
    std::string broadcastData() const;
    // Whether a payload is an announcement of this game and version; the
    // port it names in `port`.
    static bool parseAnnouncement(const std::string& payload, std::uint16_t& port);
    // A payload as it may be logged: control characters escaped, bounded.
    static std::string printable(const std::string& payload);
    // Where an announcement goes: the configured address, and with the
    // limited broadcast address every interface's directed one.
    std::vector<std::string> destinations() const;

    // Polled by the engine's frame pump; a window must not sleep long while
    // announcing or listening.
    void beforeUpdate() override;
    bool keepsLoopAwake() const override { return running(); }

protected:
    void awake() override;
    void onDestroy() override;
    // One announcement heard while listening.
    virtual void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data);

private:
    enum class Mode { Off, Server, Client };
    void closeSocket();
    void send();
    void receive();
    // Datagrams that are not announcements: the first is logged at once,
    // the rest in one line a second with their count, so a flood of them
    // cannot flood the log.
    void noteIgnored(const std::string& from, const std::string& payload);
    void logIgnored();

    int socket_ = -1;
    Mode mode_ = Mode::Off;
    double nextSend_ = 0;
    std::string lastError_;
    bool hooked_ = false;
    int ignoredUnlogged_ = 0;
    double nextIgnoredLine_ = 0;
    std::string lastIgnored_;  // "address: payload" of the latest
};

}  // namespace vantor
