/*
 * Feeds made-up IPv4 and IPv6 routing tables to hasDefaultRoute as plain text, so the result does
 * not depend on the machine's own network. Two helpers build one table row each from the fields
 * that matter, and a table of cases varies those fields one or two at a time. One usable default
 * route in either table is enough.
 */
#include "platform/NetworkReachability.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

const std::string kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Interface first, fields separated by tabs; ipv6() below has the destination first and the
// interface last.
std::string ipv4(const std::string& iface, const std::string& destination, const std::string& flags,
                 const std::string& mask) {
    return iface + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}

std::string ipv6(const std::string& destination, const std::string& prefix, const std::string& flags,
                 const std::string& iface) {
    return destination + " " + prefix + " 00000000000000000000000000000000 00 fd000000000000000000000000000001 " +
           "00000400 00000002 00000000 " + flags + "     " + iface + "\n";
}

// Parentheses matter here: they give 32 zeros, one per hex digit of a 128-bit address, while
// braces would make a string of two characters.
const std::string kZero6(32, '0');

TEST(NetworkReachabilityTest, OnlyAnUsableDefaultRouteCounts) {
    struct Case {
        const char* what;
        std::string v4;
        std::string v6;
        bool reachable;
    };
    // The flags decide between rows that are otherwise alike: 0003 is usable, 0002 lacks the
    // lowest bit and is down, 0201 has that bit but rejects. The subnet rows fail on destination
    // and mask or prefix, the loopback ones despite a default destination.
    const Case cases[] = {
        {"IPv4 default route", kIpv4Header + ipv4("eth0", "00000000", "0003", "00000000"), "", true},
        {"only the local subnet", kIpv4Header + ipv4("eth0", "000200C0", "0001", "00FFFFFF"), "", false},
        {"IPv4 default route that is down", kIpv4Header + ipv4("eth0", "00000000", "0002", "00000000"), "", false},
        {"IPv4 reject route", kIpv4Header + ipv4("eth0", "00000000", "0201", "00000000"), "", false},
        {"IPv4 default route on loopback", kIpv4Header + ipv4("lo", "00000000", "0003", "00000000"), "", false},
        {"IPv6 default route", kIpv4Header, ipv6(kZero6, "00", "00000003", "eth0"), true},
        {"IPv6 reject route on loopback", kIpv4Header, ipv6(kZero6, "00", "00200200", "lo"), false},
        {"IPv6 local prefix", kIpv4Header, ipv6("fd" + std::string(30, '0'), "40", "00000001", "eth0"), false},
        {"no tables", "", "", false},
        {"garbage", "what\nis this\n00000000 x y", "zz zz zz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NetworkReachability::hasDefaultRoute(c.v4, c.v6), c.reachable);
    }
}

}  // namespace
}  // namespace vantor
