/*
 * Sent frames form a queue: sent() appends, acknowledged() trims the front, and after() copies out
 * the unseen tail.
 */
#include "net/NetStream.h"

namespace vantor {

void NetStream::sent(std::span<const std::uint8_t> frame) {
    kept_.emplace_back(frame.begin(), frame.end());
    keptBytes_ += frame.size();
    ++sent_;
}

bool NetStream::acknowledged(std::uint32_t count) {
    if (count > sent_) return false;
    while (acked_ < count && !kept_.empty()) {
        keptBytes_ -= kept_.front().size();
        kept_.pop_front();
        ++acked_;
    }
    return true;
}

bool NetStream::after(std::uint32_t count, std::vector<std::vector<std::uint8_t>>& frames) const {
    frames.clear();
    if (count > sent_ || count < acked_) return false;
    // Index 0 is message acked_ + 1: with acked_ 3 and count 5, copying starts at kept_[2],
    // message 6.
    for (std::uint32_t n = count; n < sent_; ++n) frames.push_back(kept_[n - acked_]);
    return true;
}

}  // namespace vantor
