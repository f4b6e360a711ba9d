#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vantor {

// The numbered messages of one seat's link, kept so a dropped connection can
// be picked up again: every message sent is kept (framed) until the other end
// has said it has it, and what arrived is counted. After a reconnection each
// end tells the other its count, and what the other has not seen is sent
// again, in order, so neither end misses a call that was in flight when the
// link went.
class NetStream {
public:
    // A sent message, framed; numbered from 1.
    void sent(std::span<const std::uint8_t> frame);
    // The other end has the first `count` messages; false (nothing changes)
    // when it claims more than were sent.
    bool acknowledged(std::uint32_t count);
    // The framed messages after the first `count`, to send again; false when
    // count is beyond what was sent, or some of them were already let go.
    bool after(std::uint32_t count, std::vector<std::vector<std::uint8_t>>& frames) const;

    void received() { ++received_; }
    std::uint32_t receivedCount() const { return received_; }
    std::uint32_t sentCount() const { return sent_; }
    std::uint32_t acknowledgedCount() const { return acked_; }
    // The received count not yet acknowledged to the other end.
    bool ackDue() const { return received_ != ackSent_; }
    void ackSentAt(std::uint32_t count) { ackSent_ = count; }
    std::size_t keptBytes() const { return keptBytes_; }

private:
    std::deque<std::vector<std::uint8_t>> kept_;  // messages acked_+1 ... sent_
    std::size_t keptBytes_ = 0;
    std::uint32_t sent_ = 0;
    std::uint32_t acked_ = 0;
    std::uint32_t received_ = 0;
    std::uint32_t ackSent_ = 0;
};

}  // namespace vantor
