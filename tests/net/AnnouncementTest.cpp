// What the discovery takes for an announcement of this game, and that what
// a host sends reads back the same.

#include "net/NetLimits.h"
#include "net/NetworkDiscovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

TEST(AnnouncementTest, OldAndNamedFormsAreReadAndEverythingElseIsNot) {
    struct Case {
        std::string payload;
        std::optional<NetworkDiscovery::Announcement> expected;
    };
    // Built from the constant, so the cases hold when the protocol version is raised.
    const std::string v = std::to_string(NetLimits::kProtocolVersion);
    const std::string other = std::to_string(NetLimits::kProtocolVersion + 1);
    // A port runs from 1 to 65535 and one space sets it off. Everything after the next space is
    // the name, inner and trailing spaces included, so "7777 " has an empty name, while two spaces
    // before the port are refused. The last payload is too long by its prefix alone, since its
    // name already fills kMaxPayload.
    const std::vector<Case> cases{
        {"VANTOR " + v + " 7777", NetworkDiscovery::Announcement{7777, ""}},
        {"VANTOR " + v + " 1", NetworkDiscovery::Announcement{1, ""}},
        {"VANTOR " + v + " 65535 Ann", NetworkDiscovery::Announcement{65535, "Ann"}},
        {"VANTOR " + v + " 7777 Ann Marie  Smith ", NetworkDiscovery::Announcement{7777, "Ann Marie  Smith "}},
        {"VANTOR " + v + " 7777 ", NetworkDiscovery::Announcement{7777, ""}},
        {"VANTOR " + other + " 7777 Ann", std::nullopt},
        {"VANTOR " + other + " 7777", std::nullopt},
        {"vantor " + v + " 7777", std::nullopt},
        {"VANTORS " + v + " 7777", std::nullopt},
        {"VANTOR " + v + " 0", std::nullopt},
        {"VANTOR " + v + " 65536", std::nullopt},
        {"VANTOR " + v + " 77a7", std::nullopt},
        {"VANTOR " + v + " -7777", std::nullopt},
        {"VANTOR " + v + "  7777", std::nullopt},
        {"VANTOR " + v, std::nullopt},
        {"VANTOR", std::nullopt},
        {"", std::nullopt},
        {"VANTOR " + v + " 7777 " + std::string(NetworkDiscovery::kMaxPayload, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = NetworkDiscovery::parseAnnouncement(c.payload);
        // Stops the test on a mismatch, so that past the next line both sides hold a value and may
        // be read.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.payload << "'";
        if (!got) continue;
        EXPECT_EQ(got->port, c.expected->port) << c.payload;
        EXPECT_EQ(got->name, c.expected->name) << c.payload;
    }
}

TEST(AnnouncementTest, WhatAHostSendsReadsBackWithItsPortAndName) {
    const std::string prefix = "VANTOR " + std::to_string(NetLimits::kProtocolVersion) + " 41234 ";
    // The bytes left for a name after the prefix. The port written there has to match sessionPort
    // below, as its digits count too.
    const std::size_t room = NetworkDiscovery::kMaxPayload - prefix.size();
    auto repeated = [](const std::string& piece, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) out += piece;
        return out;
    };
    struct Case {
        std::string name;
        std::string readBack;
    };
    // The accented letter takes two bytes, so room / 2 of them fit. With a room of 101 that is 50
    // letters in 100 bytes, and the odd byte stays unused rather than holding half a letter.
    const std::vector<Case> cases{
        {"", ""},
        {"Ann", "Ann"},
        {"Zo\xC3\xAB van Dijk", "Zo\xC3\xAB van Dijk"},
        // Cut to the bound, never inside a character.
        {std::string(2000, 'x'), std::string(room, 'x')},
        {repeated("\xC3\xA9", 1000), repeated("\xC3\xA9", room / 2)},
    };
    NetworkDiscovery d;
    d.sessionPort = 41234;
    for (const Case& c : cases) {
        d.hostName = c.name;
        const std::string data = d.broadcastData();
        // The receiving side refuses anything longer, so a host with a long name would otherwise
        // not be found at all.
        EXPECT_LE(data.size(), NetworkDiscovery::kMaxPayload);
        const auto got = NetworkDiscovery::parseAnnouncement(data);
        ASSERT_TRUE(got.has_value()) << data.substr(0, 40);
        EXPECT_EQ(got->port, 41234);
        EXPECT_EQ(got->name, c.readBack) << c.name.substr(0, 40);
    }
}

}  // namespace
}  // namespace vantor
