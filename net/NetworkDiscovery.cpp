#include "net/NetworkDiscovery.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "net/NetLimits.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vantor {

NetworkDiscovery::NetworkDiscovery()
    : ignored_(LogLevel::Warning, [](int count, const std::string& latest) {
          if (count == 1) return "network: discovery: ignored a broadcast from " + latest;
          return "network: discovery: ignored " + std::to_string(count) +
                 " broadcasts in the last second, the latest from " + latest;
      }) {}

NetworkDiscovery::~NetworkDiscovery() {
    if (hooked_)
        if (Engine* e = Engine::currentOrNull()) e->removeFrameHook(this);
    closeSockets();
}

void NetworkDiscovery::awake() {
    Engine::current().addFrameHook(this);
    hooked_ = true;
}

void NetworkDiscovery::closeSockets() {
    if (socket_ >= 0) ::close(socket_);
    if (listen_ >= 0) ::close(listen_);
    socket_ = -1;
    listen_ = -1;
}

bool NetworkDiscovery::Initialize() {
    closeSockets();
    mode_ = Mode::Off;
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        lastError_ = std::string("no socket: ") + std::strerror(errno);
        Log::error("network: discovery: " + lastError_);
        return false;
    }
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return true;
}

bool NetworkDiscovery::openListener() {
    if (listen_ >= 0) return true;
    listen_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0) {
        lastError_ = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    // Every program of this game on the machine (hosts and a joining one)
    // listens on the same port, and each gets every broadcast.
    const int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Room for a frame's worth of a flood (the system may give less).
    const int room = 1 << 20;
    ::setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(broadcastPort);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        lastError_ = "can't listen on port " + std::to_string(broadcastPort) + ": " + std::strerror(errno);
        ::close(listen_);
        listen_ = -1;
        return false;
    }
    return true;
}

bool NetworkDiscovery::StartAsServer() {
    if (socket_ < 0 && !Initialize()) return false;
    // A port of its own, so the host knows its announcements when it hears
    // them come back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t len = sizeof addr;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ownPort_ = ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len) == 0 ? ntohs(addr.sin_port) : 0;
    ownAddresses_.clear();
    if (ifaddrs* list = nullptr; ::getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next)
            if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET)
                ownAddresses_.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        ::freeifaddrs(list);
    }
    if (!openListener()) Log::warning("network: discovery: won't hear other hosts: " + lastError_);
    mode_ = Mode::Server;
    nextSend_ = 0;
    send();
    return true;
}

bool NetworkDiscovery::StartAsClient() {
    if (socket_ < 0 && !Initialize()) return false;
    if (!openListener()) {
        Log::error("network: discovery: " + lastError_);
        closeSockets();
        return false;
    }
    mode_ = Mode::Client;
    return true;
}

void NetworkDiscovery::StopBroadcast() {
    closeSockets();
    mode_ = Mode::Off;
}

void NetworkDiscovery::onDestroy() {
    StopBroadcast();
    if (hooked_) Engine::current().removeFrameHook(this);
    hooked_ = false;
}

std::string NetworkDiscovery::broadcastData() const {
    std::string data =
        std::string(kWord) + " " + std::to_string(NetLimits::kProtocolVersion) + " " + std::to_string(sessionPort);
    if (hostName.empty()) return data;
    data += " " + hostName;
    return data.substr(0, Utf8::prefixWithin(data, kMaxPayload));
}

// The announcement, one datagram of at most kMaxPayload bytes, fields
// separated by one space:
//   VANTOR <version> <port>            the form older builds send
//   VANTOR <version> <port> <name>     the host's name, the rest of the
//                                      datagram (spaces and all), UTF-8
// <version> is the protocol version in decimal and must be this build's;
// <port> the session port in decimal, 1 to 65535. The name is taken as it
// came: whoever shows it cleans and bounds it.
std::optional<NetworkDiscovery::Announcement> NetworkDiscovery::parseAnnouncement(std::string_view payload) {
    if (payload.size() > kMaxPayload) return std::nullopt;
    auto field = [&payload]() -> std::string_view {
        const std::size_t end = std::min(payload.find(' '), payload.size());
        const std::string_view f = payload.substr(0, end);
        payload.remove_prefix(end < payload.size() ? end + 1 : end);
        return f;
    };
    const std::string_view word = field();
    const std::string_view version = field();
    const bool named = payload.find(' ') != std::string_view::npos;
    const std::string_view portText = field();
    if (word != kWord || version != std::to_string(NetLimits::kProtocolVersion)) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535)
        return std::nullopt;
    Announcement a;
    a.port = static_cast<std::uint16_t>(value);
    if (named) a.name = std::string(payload);
    return a;
}

std::string NetworkDiscovery::printable(const std::string& payload) {
    std::string out;
    for (std::size_t i = 0; i < payload.size() && i < kMaxLogged; ++i) {
        const auto c = static_cast<unsigned char>(payload[i]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (payload.size() > kMaxLogged) out += "...";
    return out;
}

std::vector<std::string> NetworkDiscovery::destinations() const {
    std::vector<std::string> out{broadcastAddress};
    if (broadcastAddress != kLimitedBroadcast) return out;
    ifaddrs* list = nullptr;
    // Without the interface list the limited address is still worth trying.
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        // The broadcast address shares its storage with a point-to-point link's far end, so it
        // means a broadcast address only when the flag is set.
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* b = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        if (!::inet_ntop(AF_INET, &b->sin_addr, text, sizeof text)) continue;
        // Two interfaces on the same subnet name the same address, which should get one copy.
        if (std::find(out.begin(), out.end(), text) == out.end()) out.emplace_back(text);
    }
    ::freeifaddrs(list);
    return out;
}

void NetworkDiscovery::send() {
    const std::string data = broadcastData();
    int sent = 0;
    std::string lastFailure;
    for (const std::string& to : destinations()) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(broadcastPort);
        if (::inet_pton(AF_INET, to.c_str(), &addr.sin_addr) != 1) {
            lastFailure = "'" + to + "' is not an IPv4 address";
            continue;
        }
        if (::sendto(socket_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0)
            lastFailure = to + ": " + std::strerror(errno);
        else
            ++sent;
    }
    // One failing address (the limited one without a route) is normal; say
    // so only when none could be reached, and only when that changes.
    const std::string error = sent == 0 ? lastFailure : std::string();
    if (error != lastError_ && !error.empty()) Log::warning("network: discovery: can't announce to " + error);
    // A success stores an empty text, so the same failure is logged again if it comes back later.
    lastError_ = error;
}

bool NetworkDiscovery::isOwnAddress(std::uint32_t address) const {
    if ((ntohl(address) >> 24) == 127) return true;
    return std::find(ownAddresses_.begin(), ownAddresses_.end(), address) != ownAddresses_.end();
}

bool NetworkDiscovery::isOwn(std::uint32_t address, std::uint16_t port) const {
    if (mode_ != Mode::Server || port != ownPort_ || ownPort_ == 0) return false;
    return isOwnAddress(address);
}

void NetworkDiscovery::receive() {
    char buf[kMaxPayload + 1];
    // A flood of thousands a second is drained every frame: left in the
    // socket, it would fill the buffer and the real hosts' announcements
    // behind it would be lost.
    for (int n = 0; n < kMaxDatagramsAFrame && listen_ >= 0; ++n) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // MSG_TRUNC: the datagram's whole length, so one too long for an
        // announcement is not taken for its start.
        const ssize_t got =
            ::recvfrom(listen_, buf, sizeof buf, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0) return;
        if (isOwn(from.sin_addr.s_addr, ntohs(from.sin_port))) continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        const std::string payload(buf, std::min(static_cast<std::size_t>(got), sizeof buf));
        const auto announcement =
            static_cast<std::size_t>(got) > kMaxPayload ? std::nullopt : parseAnnouncement(payload);
        // This host's own game, announced from another socket: a spoof (a
        // host cannot share this machine's session port), which must not
        // lure the host into leaving its game to join itself.
        const bool ownGame = announcement && mode_ == Mode::Server && announcement->port == sessionPort &&
                             isOwnAddress(from.sin_addr.s_addr);
        if (!announcement || ownGame) {
            ignored_.note(std::string(text) + ": " + printable(payload), Engine::current().time().unscaledTime());
            continue;
        }
        OnReceivedBroadcast(text, *announcement, payload);
    }
}

void NetworkDiscovery::beforeUpdate() {
    if (socket_ < 0 && listen_ < 0) return;
    const double now = Engine::current().time().unscaledTime();
    ignored_.flush(now);
    if (mode_ == Mode::Server) {
        if (nextSend_ == 0) nextSend_ = now + broadcastInterval;
        if (now >= nextSend_) {
            send();
            nextSend_ = now + broadcastInterval;
        }
    }
    if (mode_ != Mode::Off) receive();
}

void NetworkDiscovery::OnReceivedBroadcast(const std::string&, const Announcement&, const std::string&) {}

}  // namespace vantor
