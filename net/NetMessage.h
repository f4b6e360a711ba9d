#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// The message types on the wire. 2 and 5 carry the game's remote calls; the
// others are the layer's own.
enum class NetMessageType : std::uint16_t {
    Hello = 1,       // client -> host: protocol version, hash of the registered classes[, seat token, messages received]
    Rpc = 2,         // host -> client: client or targeted remote call
    Spawn = 3,       // host -> client: object number, template number, flags, full state
    Destroy = 4,     // host -> client: object number
    Command = 5,     // client -> host: command on the sender's own player object
    Refuse = 6,      // host -> client: why the host will not take this device (text)
    Ready = 7,       // host -> client: every existing object has been sent; the seat token
    AddPlayer = 8,   // client -> host: asks for its player object (controller number)
    SyncUpdate = 9,  // host -> client: object number, each component's dirty variables
    Ack = 10,        // either way: how many numbered messages have arrived
    Resume = 11,     // host -> client: the seat is taken back; how many commands arrived
};

std::string_view messageTypeName(std::uint16_t type);

// One message: 16-bit length of the payload, 16-bit type (both little
// endian), then the payload.
struct NetFrame {
    std::uint16_t type = 0;
    std::span<const std::uint8_t> payload;
};

constexpr std::size_t kFrameHeaderSize = 4;

// Appends one framed message; false (and nothing appended) when the payload
// does not fit the 16-bit length.
bool appendFrame(std::vector<std::uint8_t>& out, std::uint16_t type, std::span<const std::uint8_t> payload);

// Splits a packet into its messages. False with the reason when a header or a
// payload runs past the end of the packet; the frames before it are kept.
bool splitFrames(std::span<const std::uint8_t> packet, std::vector<NetFrame>& frames, std::string& error);

}  // namespace vantor
