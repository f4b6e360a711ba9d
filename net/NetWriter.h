#pragma once

#include "rules/CardValue.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantor {

// Builds the bytes of a message: packed unsigned 32-bit integers (seven bits
// a byte, lowest group first, the high bit saying another byte follows; at
// most five bytes), one-byte bools, texts as a packed byte count and UTF-8,
// cards as two packed integers (suite, then rank).
class NetWriter {
public:
    void writeUInt(std::uint32_t value);
    // A signed value travels as its 32-bit pattern: -1 is all 32 bits set.
    void writeInt(std::int32_t value) { writeUInt(static_cast<std::uint32_t>(value)); }
    void writeBool(bool value) { bytes_.push_back(value ? 1 : 0); }
    void writeText(std::string_view text);
    void writeCard(const CardValue& card) {
        writeInt(card.suite);
        writeInt(card.rank);
    }
    void writeByte(std::uint8_t value) { bytes_.push_back(value); }
    void writeU16(std::uint16_t value);
    void writeBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace vantor
