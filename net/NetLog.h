#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

namespace vantor {

// A record of every message a session sends or receives, one JSON object a
// line, for bug reports: time, direction, peer, type, and for calls the
// identifier in hex, the call's name, the object number and the decoded
// arguments. Each line is flushed as written, so a crash keeps what led up
// to it.
class NetLog {
public:
    // False (with the reason) when the file can't be opened for appending.
    bool open(const std::filesystem::path& file, std::string& error);
    void message(double time, std::string_view direction, std::string_view peer, std::uint16_t type,
                 std::span<const std::uint8_t> payload);

    // The line message() writes, without the trailing newline.
    static std::string describe(double time, std::string_view direction, std::string_view peer, std::uint16_t type,
                                std::span<const std::uint8_t> payload);

private:
    std::ofstream out_;
};

}  // namespace vantor
