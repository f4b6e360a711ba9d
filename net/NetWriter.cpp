/*
 * Appends packed integers, length-prefixed texts and low-byte-first 16-bit values to one growing
 * buffer.
 */
#include "net/NetWriter.h"

namespace vantor {

void NetWriter::writeUInt(std::uint32_t value) {
    while (value >= 0x80) {
        // For 300 this writes 0xAC and leaves 2, which becomes the last byte.
        bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void NetWriter::writeText(std::string_view text) {
    writeUInt(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NetWriter::writeU16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace vantor
