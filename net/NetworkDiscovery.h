#pragma once

#include "engine/Component.h"
#include "engine/FrameHook.h"
#include "net/RateLimitedLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Local broadcast discovery. The broadcasting side (a host) sends its
// announcement about once a second to the configured broadcast address and,
// when that is the limited broadcast address, also to every interface's
// directed broadcast address (routers and phones often filter the former,
// and without a default route it cannot be sent at all). It listens on the
// broadcast port as well, so a host hears the other hosts; its own
// announcements are left out. The listening side (a joining device) only
// listens. Every announcement of this game and protocol version heard goes
// to OnReceivedBroadcast with the sender's address; anything else is dropped
// with a log line (see parseAnnouncement for the payload).
class NetworkDiscovery : public Component, public FrameHook {
public:
    static constexpr const char* kWord = "VANTOR";
    static constexpr const char* kLimitedBroadcast = "255.255.255.255";
    // An announcement longer than this (the most one Ethernet frame carries)
    // is not one of ours.
    static constexpr std::size_t kMaxPayload = 1472;
    // What a log line shows of a payload.
    static constexpr std::size_t kMaxLogged = 64;
    // Datagrams read in one frame at most; the rest wait for the next.
    static constexpr int kMaxDatagramsAFrame = 1024;

    struct Announcement {
        std::uint16_t port = 0;  // the host's session port
        std::string name;        // as received, not yet cleaned; empty when none
    };

    std::uint16_t broadcastPort = 47777;
    std::string broadcastAddress = kLimitedBroadcast;
    float broadcastInterval = 1.0f;  // seconds of real time
    // The session port announced.
    std::uint16_t sessionPort = 7777;
    // The host's name announced; empty sends the form without a name.
    std::string hostName;

    NetworkDiscovery();
    ~NetworkDiscovery() override;

    // Gets the discovery ready; false (logged) when no socket can be made.
    bool Initialize();
    // The host's side: announces at once and then every interval, and
    // listens for other hosts (a port it cannot listen on is logged and it
    // announces anyway).
    bool StartAsServer();
    // The joining side: listens on broadcastPort.
    bool StartAsClient();
    void StopBroadcast();
    bool isServer() const { return mode_ == Mode::Server; }
    bool isClient() const { return mode_ == Mode::Client; }
    bool running() const { return mode_ != Mode::Off; }
    bool listening() const { return listen_ >= 0; }
    const std::string& lastError() const { return lastError_; }

    // The announcement this build sends.
    std::string broadcastData() const;
    // The announcement of this game and version in a payload, if it is one.
    static std::optional<Announcement> parseAnnouncement(std::string_view payload);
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
    // One announcement heard while announcing or listening; `data` is the
    // payload as it came.
    virtual void OnReceivedBroadcast(const std::string& fromAddress, const Announcement& announcement,
                                     const std::string& data);

private:
    enum class Mode { Off, Server, Client };
    void closeSockets();
    bool openListener();
    void send();
    void receive();
    // Whether a datagram came from this discovery's own sending socket.
    bool isOwn(std::uint32_t address, std::uint16_t port) const;
    // An address of this machine (network byte order).
    bool isOwnAddress(std::uint32_t address) const;

    int socket_ = -1;  // sends
    int listen_ = -1;  // bound to broadcastPort
    std::uint16_t ownPort_ = 0;
    std::vector<std::uint32_t> ownAddresses_;  // network byte order
    Mode mode_ = Mode::Off;
    double nextSend_ = 0;
    std::string lastError_;
    bool hooked_ = false;
    // Datagrams that are not announcements: a flood of them cannot flood
    // the log.
    RateLimitedLog ignored_;
};

}  // namespace vantor
