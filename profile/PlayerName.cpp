/*
 * Filters names byte by byte and picks the one to display. bounded() reads UTF-8 sequences so the
 * limit counts characters, not bytes; atSeat() replaces a blank or default name.
 */
#include "profile/PlayerName.h"

#include <cstddef>
#include <string>

namespace vantor {

namespace {

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot
// start one.
std::size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could start only overlong forms, so they count as broken.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string PlayerName::bounded(std::string_view text) {
    std::string out;
    int kept = 0;
    for (std::size_t i = 0; i < text.size() && kept < kMaxLength;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = sequenceLength(lead);
        bool whole = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; whole && k < n; ++k) whole = isContinuation(static_cast<unsigned char>(text[i + k]));
        // One byte is dropped, not the expected length, so a good character after a broken lead
        // byte is kept: 0xC3 followed by 'A' gives "A".
        if (!whole) {
            ++i;  // a broken byte: left out
            continue;
        }
        const bool control = n == 1 && (lead < 0x20 || lead == 0x7F);
        if (!control) {
            out.append(text.substr(i, n));
            ++kept;
        }
        i += n;
    }
    return out;
}

bool PlayerName::isStorable(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t') return true;
    return false;
}

std::string PlayerName::atSeat(std::string_view name, int seat) {
    if (!isStorable(name) || name == kUnnamed) return "Player " + std::to_string(seat);
    return std::string(name);
}

}  // namespace vantor
