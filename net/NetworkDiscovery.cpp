#include "net/NetworkDiscovery.h"

#include "engine/Engine.h"
#include "engine/Log.h"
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
#include <sstream>

namespace vantor {

NetworkDiscovery::NetworkDiscovery() = default;

NetworkDiscovery::~NetworkDiscovery() {
    if (hooked_)
        if (Engine* e = Engine::currentOrNull()) e->removeFrameHook(this);
    closeSocket();
}

void NetworkDiscovery::awake() {
    Engine::current().addFrameHook(this);
    hooked_ = true;
}

void NetworkDiscovery::closeSocket() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

bool NetworkDiscovery::Initialize() {
    closeSocket();
    mode_ = Mode::Off;
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        lastError_ = std::string("no socket: ") + std::strerror(errno);
        Log::error("network: discovery: " + lastError_);
        return false;
    }
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return true;
}

bool NetworkDiscovery::StartAsServer() {
    if (socket_ < 0 && !Initialize()) return false;
    mode_ = Mode::Server;
    nextSend_ = 0;
    send();
    return true;
}

bool NetworkDiscovery::StartAsClient() {
    if (socket_ < 0 && !Initialize()) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(broadcastPort);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        lastError_ = "can't listen on port " + std::to_string(broadcastPort) + ": " + std::strerror(errno);
        Log::error("network: discovery: " + lastError_);
        closeSocket();
        return false;
    }
    mode_ = Mode::Client;
    return true;
}

void NetworkDiscovery::StopBroadcast() {
    closeSocket();
    mode_ = Mode::Off;
}

void NetworkDiscovery::onDestroy() {
    StopBroadcast();
    if (hooked_) Engine::current().removeFrameHook(this);
    hooked_ = false;
}

std::string NetworkDiscovery::broadcastData() const {
    return std::string(kWord) + " " + std::to_string(NetLimits::kProtocolVersion) + " " + std::to_string(sessionPort);
}

bool NetworkDiscovery::parseAnnouncement(const std::string& payload, std::uint16_t& port) {
    if (payload.size() > kMaxPayload) return false;
    std::istringstream in(payload);
    std::string word, version, portText, extra;
    if (!(in >> word >> version >> portText) || (in >> extra)) return false;
    if (word != kWord || version != std::to_string(NetLimits::kProtocolVersion)) return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

std::string NetworkDiscovery::printable(const std::string& payload) {
    std::string out;
    for (std::size_t i = 0; i < payload.size() && i < kMaxPayload; ++i) {
        const auto c = static_cast<unsigned char>(payload[i]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (payload.size() > kMaxPayload) out += "...";
    return out;
}

std::vector<std::string> NetworkDiscovery::destinations() const {
    std::vector<std::string> out{broadcastAddress};
    if (broadcastAddress != kLimitedBroadcast) return out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* b = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        if (!::inet_ntop(AF_INET, &b->sin_addr, text, sizeof text)) continue;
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
    lastError_ = error;
}

void NetworkDiscovery::receive() {
    char buf[512];
    for (int n = 0; n < 32; ++n) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t got = ::recvfrom(socket_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0) return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        const std::string payload(buf, static_cast<std::size_t>(got));
        std::uint16_t port = 0;
        if (!parseAnnouncement(payload, port)) {
            noteIgnored(text, payload);
            continue;
        }
        OnReceivedBroadcast(text, payload);
        if (mode_ != Mode::Client) return;
    }
}

void NetworkDiscovery::noteIgnored(const std::string& from, const std::string& payload) {
    ++ignoredUnlogged_;
    lastIgnored_ = from + ": " + printable(payload);
    if (Engine::current().time().unscaledTime() >= nextIgnoredLine_) logIgnored();
}

void NetworkDiscovery::logIgnored() {
    if (ignoredUnlogged_ == 1)
        Log::warning("network: discovery: ignored a broadcast from " + lastIgnored_);
    else
        Log::warning("network: discovery: ignored " + std::to_string(ignoredUnlogged_) +
                     " broadcasts in the last second, the latest from " + lastIgnored_);
    ignoredUnlogged_ = 0;
    nextIgnoredLine_ = Engine::current().time().unscaledTime() + 1.0;
}

void NetworkDiscovery::beforeUpdate() {
    if (socket_ < 0) return;
    if (ignoredUnlogged_ > 0 && Engine::current().time().unscaledTime() >= nextIgnoredLine_) logIgnored();
    if (mode_ == Mode::Server) {
        const double now = Engine::current().time().unscaledTime();
        if (nextSend_ == 0) nextSend_ = now + broadcastInterval;
        if (now >= nextSend_) {
            send();
            nextSend_ = now + broadcastInterval;
        }
    } else if (mode_ == Mode::Client) {
        receive();
    }
}

void NetworkDiscovery::OnReceivedBroadcast(const std::string&, const std::string&) {}

}  // namespace vantor
