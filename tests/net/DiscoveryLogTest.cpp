#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "net/NetworkDiscovery.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

std::uint16_t freeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// How many datagrams one "ignored" line stands for.
int ignoredIn(const std::string& line) {
    const std::string single = "discovery: ignored a broadcast from ";
    const std::string many = "discovery: ignored ";
    if (line.find(single) != std::string::npos) return 1;
    const std::size_t at = line.find(many);
    if (at == std::string::npos) return 0;
    return std::stoi(line.substr(at + many.size()));
}

// A listening lobby next to something that floods its port: the datagrams
// are all counted, in at most one line a second (and the first at once).
TEST(DiscoveryLogTest, AFloodOfForeignDatagramsIsLoggedOnceASecondWithItsCount) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    HeadlessDriver driver({}, 0.1f);
    auto object = GameObject::create("Discovery");
    auto* discovery = object->addComponent<NetworkDiscovery>();
    driver.engine().addRoot(std::move(object));
    discovery->broadcastPort = freeUdpPort();
    ASSERT_TRUE(discovery->StartAsClient());

    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(discovery->broadcastPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int frames = 30;  // three seconds of frames
    const int perFrame = 20;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < perFrame; ++i) {
            const std::string junk = "NOT-OURS " + std::to_string(f * perFrame + i);
            ::sendto(sender, junk.data(), junk.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
        driver.step(1);
    }
    ::close(sender);
    driver.step(15);  // past the last second: what is left is said too
    Log::removeSink(log);

    int lines = 0;
    int counted = 0;
    for (const auto& e : log->entries())
        if (const int n = ignoredIn(e.message); n > 0) {
            ++lines;
            counted += n;
        }
    EXPECT_EQ(counted, frames * perFrame);
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 5) << "more than one line a second";
    EXPECT_TRUE(log->contains(LogLevel::Warning, "the latest from 127.0.0.1: NOT-OURS "));
}

}  // namespace
}  // namespace vantor
