/*
 * Decodes packed integers, bools, texts and raw bytes from one span, moving a shared position
 * forward. The first error stays set and turns later reads into empty results, so a caller can
 * read several values and check ok() once at the end. Values must be read in the order they were
 * written.
 */
#include "net/NetReader.h"

#include "net/NetLimits.h"

#include <string_view>

namespace vantor {

// Seven bits a byte, lowest group first, with the top bit set while more follow. AC 02 gives 0x2C
// + (2 << 7) = 44 + 256 = 300.
std::uint32_t NetReader::readUInt() {
    if (!ok()) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < NetLimits::kMaxPackedBytes; ++i) {
        if (pos_ >= bytes_.size()) {
            fail("truncated packed integer");
            return 0;
        }
        const std::uint8_t b = bytes_[pos_++];
        // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. That also
        // rules out a continuation bit there.
        if (i == 4 && b > 0x0F) {
            fail("packed integer above 32 bits");
            return 0;
        }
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
    // The length is checked against the bound before any of the text is taken or copied.
    if (n > NetLimits::kMaxText) {
        fail("text over the length bound");
        return {};
    }
    auto span = readBytes(n);
    if (!ok()) return {};
    std::string text(reinterpret_cast<const char*>(span.data()), span.size());
    if (!validUtf8(text)) {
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
    // Two statements fix the order of the reads; inside one expression the compiler could take the
    // high byte first.
    const std::uint8_t lo = readByte();
    const std::uint8_t hi = readByte();
    if (!ok()) return 0;
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::span<const std::uint8_t> NetReader::readBytes(std::size_t n) {
    if (!ok()) return {};
    // Comparing with what remains avoids a sum pos_ + n that could overflow for a huge n.
    if (n > remaining()) {
        fail("truncated message");
        return {};
    }
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

// The lead byte gives the sequence's length and first bits; each following byte must look like
// 10xxxxxx and adds six more.
bool NetReader::validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > text.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Each length has a smallest code point: C0 80 decodes to 0, which fits in one byte, so it
        // is refused as overlong.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        // ED A0 80 decodes to 0xD800, a surrogate, and is refused.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace vantor
