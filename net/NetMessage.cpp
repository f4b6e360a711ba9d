/*
 * Packs messages into a byte buffer and cuts a received packet back into them, and names message
 * types as text. Both directions share one layout, a four-byte little-endian header and then the
 * payload, so a change to one must be matched in the other.
 */
#include "net/NetMessage.h"

namespace vantor {

std::string_view messageTypeName(std::uint16_t type) {
    switch (static_cast<NetMessageType>(type)) {
    case NetMessageType::Hello: return "hello";
    case NetMessageType::Rpc: return "rpc";
    case NetMessageType::Spawn: return "spawn";
    case NetMessageType::Destroy: return "destroy";
    case NetMessageType::Command: return "command";
    case NetMessageType::Refuse: return "refuse";
    case NetMessageType::Ready: return "ready";
    case NetMessageType::AddPlayer: return "add-player";
    case NetMessageType::SyncUpdate: return "sync";
    case NetMessageType::Ack: return "ack";
    case NetMessageType::Resume: return "resume";
    }
    // Reached for numbers outside the enum, which a peer can put in the type field.
    return "unknown";
}

bool appendFrame(std::vector<std::uint8_t>& out, std::uint16_t type, std::span<const std::uint8_t> payload) {
    if (payload.size() > 0xFFFF) return false;
    const auto length = static_cast<std::uint16_t>(payload.size());
    // Low byte first: a payload of 300 bytes (0x012C) is written as 2C 01.
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(type & 0xFF));
    out.push_back(static_cast<std::uint8_t>(type >> 8));
    out.insert(out.end(), payload.begin(), payload.end());
    return true;
}

bool splitFrames(std::span<const std::uint8_t> packet, std::vector<NetFrame>& frames, std::string& error) {
    std::size_t pos = 0;
    while (pos < packet.size()) {
        if (packet.size() - pos < kFrameHeaderSize) {
            error = "truncated message header";
            return false;
        }
        const std::size_t length = packet[pos] | (packet[pos + 1] << 8);
        const std::uint16_t type = static_cast<std::uint16_t>(packet[pos + 2] | (packet[pos + 3] << 8));
        pos += kFrameHeaderSize;
        // The header check above keeps pos within the packet, so this subtraction cannot wrap
        // below zero.
        if (packet.size() - pos < length) {
            error = "message longer than its packet";
            return false;
        }
        // The payload is a view into the packet, not a copy, so the packet's bytes must outlive
        // the frames. A length of 0 gives an empty payload.
        frames.push_back({type, packet.subspan(pos, length)});
        pos += length;
    }
    return true;
}

}  // namespace vantor
