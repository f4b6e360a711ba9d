#pragma once

#include <cstddef>
#include <cstdint>

namespace vantor {

// Bounds on what a peer may send. Everything the game sends fits well inside
// them; anything beyond is hostile or broken and is refused.
struct NetLimits {
    // One packet (all of one frame's messages for a peer); bigger batches are
    // split at message boundaries by the sender.
    static constexpr std::size_t kMaxPacket = 4096;
    // What one peer may have received and not yet handed over, in bytes:
    // 64 full packets, far more than a frame ever brings.
    static constexpr std::size_t kMaxWaitingData = 64 * kMaxPacket;
    // The transport's channels: one, reliable and ordered.
    static constexpr std::size_t kChannels = 1;
    // One text argument or variable, in bytes of UTF-8.
    static constexpr std::size_t kMaxText = 256;
    // A packed unsigned 32-bit integer never needs more.
    static constexpr std::size_t kMaxPackedBytes = 5;
    // Refused messages a peer may send before it is disconnected.
    static constexpr int kMaxRefusals = 16;
    // Messages a peer may send in one second before the rest are refused.
    static constexpr int kMaxMessagesPerSecond = 400;
    // Messages sent again after a return, a second at most: with a game's
    // own messages (about 220 a second at the headless runs' speed) still
    // under the limit above.
    static constexpr int kMaxResentPerSecond = kMaxMessagesPerSecond / 4;
    // Bumped whenever the layer's own message formats change.
    static constexpr std::uint32_t kProtocolVersion = 1;
};

}  // namespace vantor
