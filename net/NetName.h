#pragma once

#include <cstddef>
#include <string_view>

namespace vantor {

// A name written as a template argument ("CmdSetName"), so a remote call's
// description can carry its name and its arguments' names in its type.
template <std::size_t N>
struct NetName {
    char text[N]{};

    constexpr NetName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

}  // namespace vantor
