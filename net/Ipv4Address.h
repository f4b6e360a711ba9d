#pragma once

#include <string>
#include <string_view>

#include <arpa/inet.h>

namespace vantor {

// Whether the text is a dotted IPv4 address (four decimal parts), as the
// session and the discovery take them.
inline bool isIpv4Address(std::string_view text) {
    in_addr a{};
    return ::inet_pton(AF_INET, std::string(text).c_str(), &a) == 1;
}

}  // namespace vantor
