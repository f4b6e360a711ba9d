#pragma once

#include "rules/CardValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vantor {

// Reads what NetWriter wrote, from bytes a peer sent: it never reads past the
// end and never throws. The first malformed value (truncated, a packed
// integer longer than five bytes or above 32 bits, a bool that is neither 0
// nor 1, a text over the bound or not UTF-8) marks the reader failed; from
// then on every read returns zero, false or empty. error() says what failed.
class NetReader {
public:
    explicit NetReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t readUInt();
    std::int32_t readInt() { return static_cast<std::int32_t>(readUInt()); }
    bool readBool();
    std::string readText();
    CardValue readCard() {
        const std::int32_t suite = readInt();
        const std::int32_t rank = readInt();
        return {suite, rank};
    }
    std::uint8_t readByte();
    std::uint16_t readU16();
    // The next n bytes as a span (empty and failed when fewer are left).
    std::span<const std::uint8_t> readBytes(std::size_t n);

    bool ok() const { return error_ == nullptr; }
    const char* error() const { return error_ ? error_ : ""; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(pos_); }
    void fail(const char* why) {
        if (!error_) error_ = why;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    const char* error_ = nullptr;
};

}  // namespace vantor
