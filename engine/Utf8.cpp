/*
 * Decodes UTF-8 one character at a time and builds validation, counting, cutting and filtering on
 * that one decoder. Malformed input is not an error here: the decoder reports it as a broken
 * character one byte long, so the loops that step by the returned length move on and end at the
 * end of the text. Nothing is kept between calls.
 */
#include "engine/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantor {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Invisible format characters (Unicode's Cf) and the two separators, as
// ranges of code points, first to last.
constexpr std::array<std::pair<char32_t, char32_t>, 25> kHiddenRanges{{
    {0x00AD, 0x00AD},   // soft hyphen
    {0x034F, 0x034F},   // combining grapheme joiner
    {0x0600, 0x0605},   // Arabic number signs
    {0x061C, 0x061C},   // Arabic letter mark
    {0x06DD, 0x06DD},
    {0x070F, 0x070F},
    {0x0890, 0x0891},
    {0x08E2, 0x08E2},
    {0x115F, 0x1160},   // Hangul fillers
    {0x180E, 0x180E},   // Mongolian vowel separator
    {0x200B, 0x200F},   // zero-width space, joiners, LRM, RLM
    {0x2028, 0x202E},   // separators, embeddings and overrides
    {0x2060, 0x2064},   // word joiner, invisible operators
    {0x2066, 0x206F},   // isolates and deprecated format controls
    {0x3164, 0x3164},   // Hangul filler
    {0xFEFF, 0xFEFF},   // byte-order mark
    {0xFFA0, 0xFFA0},   // half-width Hangul filler
    {0xFFF9, 0xFFFB},   // interlinear annotation
    {0x110BD, 0x110BD},
    {0x110CD, 0x110CD},
    {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tags
}};

}  // namespace

// The offset must be below text.size(), since the lead byte is read unchecked. The bytes E2 82 AC
// give 0x2, then 0x82, then 0x20AC, with length 3.
Utf8::Char Utf8::at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        lowest = 0x10000;
    } else {
        return {kBroken, 1};
    }
    // Length 1, not the announced length, lets the bytes after a bad lead be decoded on their own.
    if (at + length > text.size()) return {kBroken, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if (!isContinuation(c)) return {kBroken, 1};
        cp = (cp << 6) | (c & 0x3F);
    }
    // Catches what the lead byte alone cannot: overlong forms such as E0 80 80, surrogates, and F4
    // 90 and up.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kBroken, 1};
    return {cp, length};
}

bool Utf8::isValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Char c = at(text, i);
        if (c.codePoint == kBroken) return false;
        i += c.length;
    }
    return true;
}

std::size_t Utf8::count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += at(text, i).length) ++n;
    return n;
}

// An index past the last character gives text.size().
std::size_t Utf8::offsetOf(std::string_view text, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < index; ++seen) i += at(text, i).length;
    return i;
}

// Never splits a character: "aé" is three bytes, so a limit of 2 returns 1.
std::size_t Utf8::prefixWithin(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + at(text, end).length;
        if (next > maxBytes) break;
        end = next;
    }
    return end;
}

bool Utf8::isHiddenControl(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    // Finds the first range ending at or after cp, so the table must stay ascending without
    // overlaps. 0x2010 lands on 0x2028–0x202E, which starts later, and is not hidden.
    const auto range = std::lower_bound(kHiddenRanges.begin(), kHiddenRanges.end(), cp,
                                        [](const std::pair<char32_t, char32_t>& r, char32_t v) { return r.second < v; });
    return range != kHiddenRanges.end() && range->first <= cp;
}

// Dropped characters do not count towards maxChars. Tabs and line breaks are dropped too.
std::string Utf8::clean(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size() && kept < maxChars;) {
        const Char c = at(text, i);
        if (c.codePoint != kBroken && !isHiddenControl(c.codePoint)) {
            out.append(text.substr(i, c.length));
            ++kept;
        }
        i += c.length;
    }
    return out;
}

}  // namespace vantor
