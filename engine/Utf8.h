#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

// UTF-8 the one way the game reads it: the text field, names typed, stored
// and received, the wire reader, the settings store and the renderer all
// step, count and cut texts here.
//
// A byte that does not start a well-formed sequence (a stray continuation
// byte, an overlong form, a surrogate, beyond U+10FFFF, a sequence cut
// short) is one broken character of one byte, so stepping over any text
// always moves on and never splits a whole character.
class Utf8 {
public:
    static constexpr char32_t kBroken = 0xFFFFFFFF;

    struct Char {
        char32_t codePoint;  // kBroken for a broken byte
        std::size_t length;  // bytes it takes, 1 for a broken byte
    };

    // The character starting at byte `at` (< text.size()).
    static Char at(std::string_view text, std::size_t at);
    // Well-formed UTF-8 throughout.
    static bool isValid(std::string_view text);
    // Characters in `text`, a broken byte counting as one.
    static std::size_t count(std::string_view text);
    // The byte offset where character `index` starts; text.size() past the end.
    static std::size_t offsetOf(std::string_view text, std::size_t index);
    // The longest start of `text` of at most `maxBytes` bytes that does not
    // end inside a character.
    static std::size_t prefixWithin(std::string_view text, std::size_t maxBytes);

    // Characters no name may hold, being invisible or changing how the text
    // around them is shown: C0 and C1 controls and DEL, the direction marks,
    // embeddings, overrides and isolates, the line and paragraph separators
    // and the other format characters (soft hyphen, zero-width characters,
    // word joiner, byte-order mark, tags, ...).
    static bool isHiddenControl(char32_t codePoint);
    // `text` without broken bytes and hidden controls, cut to at most
    // `maxChars` characters: the one rule for names wherever they come from.
    static std::string clean(std::string_view text, std::size_t maxChars = std::string_view::npos);

    Utf8() = delete;
};

}  // namespace vantor
