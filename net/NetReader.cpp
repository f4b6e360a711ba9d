/*
 * Decodes values from a received byte span, moving pos_ forward as it goes. A bad value marks the
 * reader failed, and later reads then return zero, false or empty without consuming bytes, so a
 * caller can read several values and test ok() once.
 */
#include "net/NetReader.h"

#include "engine/Utf8.h"
#include "net/NetLimits.h"

namespace vantor {

std::uint32_t NetReader::readUInt() {
    if (!ok()) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < NetLimits::kMaxPackedBytes; ++i) {
        if (pos_ >= bytes_.size()) {
            fail("truncated packed integer");
            return 0;
        }
        const std::uint8_t b = bytes_[pos_++];
        // Four bytes have filled 28 bits, so the fifth may add only 4 more.
        if (i == 4 && b > 0x0F) {
            fail("packed integer above 32 bits");
            return 0;
        }
        // Seven bits a byte, lowest first: AC 02 gives 44 + (2 << 7) = 300.
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) return value;
    }
    fail("packed integer longer than 5 bytes");
    return 0;
}

bool NetReader::readBool() {
    const std::uint8_t b = readByte();
    if (!ok()) return false;
    if (b > 1) {
        fail("bool that is neither 0 nor 1");
        return false;
    }
    return b == 1;
}

std::string NetReader::readText() {
    const std::uint32_t n = readUInt();
    if (!ok()) return {};
    // Checked before the bytes are taken, so a huge announced length allocates nothing.
    if (n > NetLimits::kMaxText) {
        fail("text over the length bound");
        return {};
    }
    auto span = readBytes(n);
    if (!ok()) return {};
    std::string text(reinterpret_cast<const char*>(span.data()), span.size());
    if (!Utf8::isValid(text)) {
        fail("text that is not UTF-8");
        return {};
    }
    return text;
}

std::uint8_t NetReader::readByte() {
    if (!ok()) return 0;
    if (pos_ >= bytes_.size()) {
        fail("truncated message");
        return 0;
    }
    return bytes_[pos_++];
}

std::uint16_t NetReader::readU16() {
    // Two statements fix the order; inside one expression the two reads could run in either order.
    const std::uint8_t lo = readByte();
    const std::uint8_t hi = readByte();
    if (!ok()) return 0;
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::span<const std::uint8_t> NetReader::readBytes(std::size_t n) {
    if (!ok()) return {};
    // Comparing with what remains avoids an overflow that pos_ + n could have.
    if (n > remaining()) {
        fail("truncated message");
        return {};
    }
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

}  // namespace vantor
