#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vantor {

// Whether a and b spell the same word in any mix of upper and lower case.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace vantor
