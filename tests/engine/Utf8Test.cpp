/*
 * Checks the UTF-8 helpers against tables of literal byte strings and the results each must give.
 * One rule joins decoding, counting, cutting and cleaning: a byte that starts no well-formed
 * sequence is a broken character one byte long, so a walk over damaged text still moves on.
 * Offsets and cut limits are in bytes, while counts and the limit given to clean are in
 * characters.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

TEST(Utf8Test, DecodesWellFormedSequencesAndTakesEveryBrokenByteAlone) {
    struct Case {
        const char* name;
        std::string text;
        char32_t codePoint;
        std::size_t length;
    };
    // The broken rows expect length 1 even where more bytes follow: of E2 82 only E2 is taken, and
    // 82 is then met as a stray continuation.
    const Case cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
        {"four bytes", "\xF0\x9F\x82\xA1", U'\U0001F0A1', 4},
        {"highest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"stray continuation", "\x80", Utf8::kBroken, 1},
        {"overlong two", "\xC0\xAF", Utf8::kBroken, 1},
        {"overlong three", "\xE0\x80\xAF", Utf8::kBroken, 1},
        {"overlong four", "\xF0\x80\x80\xAF", Utf8::kBroken, 1},
        {"surrogate", "\xED\xA0\x80", Utf8::kBroken, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Utf8::kBroken, 1},
        {"cut short", "\xE2\x82", Utf8::kBroken, 1},
        {"lead then ASCII", "\xE2" "A", Utf8::kBroken, 1},
        {"no lead byte", "\xFF", Utf8::kBroken, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8::Char got = Utf8::at(c.text, 0);
        EXPECT_EQ(got.codePoint, c.codePoint);
        EXPECT_EQ(got.length, c.length);
        // Comparing with kBroken is enough because each well-formed row holds exactly one
        // character and nothing after it.
        EXPECT_EQ(Utf8::isValid(c.text), c.codePoint != Utf8::kBroken);
    }
    EXPECT_TRUE(Utf8::isValid(""));
    EXPECT_FALSE(Utf8::isValid("ok\xC3"));
}

TEST(Utf8Test, CountsOffsetsAndCutsInWholeCharacters) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1z";  // a é € 🂡 z
    EXPECT_EQ(Utf8::count(text), 5u);
    // The characters take 1, 2, 3, 4 and 1 bytes, so they start at 0, 1, 3, 6 and 10. Index 5 is
    // the end, 11, and an index beyond it stays there.
    const std::vector<std::size_t> offsets = {0, 1, 3, 6, 10, 11, 11};
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(Utf8::offsetOf(text, i), offsets[i]) << i;

    // A limit inside a character falls back to that character's start: the euro sign fills bytes 3
    // to 5, so a limit of 5 leaves 3.
    const struct {
        std::size_t maxBytes, prefix;
    } cuts[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {9, 6}, {10, 10}, {11, 11}, {50, 11}};
    for (const auto& c : cuts) EXPECT_EQ(Utf8::prefixWithin(text, c.maxBytes), c.prefix) << c.maxBytes;

    // A broken byte is one character: counting and cutting go on past it.
    const std::string broken = "a\x80\xE2\x82z";
    EXPECT_EQ(Utf8::count(broken), 5u);
    EXPECT_EQ(Utf8::offsetOf(broken, 3), 3u);
    EXPECT_EQ(Utf8::prefixWithin(broken, 4), 4u);
}

TEST(Utf8Test, HiddenControlsAreThoseThatHideOrReorderText) {
    // Many values are the ends of a hidden range; the shown list below holds close neighbours such
    // as 0xA0, 0x200A, 0x2010 and 0xE0080.
    const char32_t hidden[] = {0x00, 0x09, 0x0A, 0x1B, 0x1F, 0x7F, 0x80, 0x85, 0x9B, 0x9F, 0xAD, 0x061C,
                               0x180E, 0x200B, 0x200D, 0x200E, 0x200F, 0x2028, 0x2029, 0x202A, 0x202B,
                               0x202C, 0x202D, 0x202E, 0x2060, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF,
                               0xFFF9, 0xE0001, 0xE0041, 0xE007F};
    for (char32_t cp : hidden) EXPECT_TRUE(Utf8::isHiddenControl(cp)) << std::hex << static_cast<unsigned>(cp);
    const char32_t shown[] = {U' ', U'A', U'~', 0xA0, 0xA9, 0xE9, 0x0627, 0x05D0, 0x200A, 0x2010, 0x202F,
                              0x2065, 0x2070, 0x4E2D, 0xFEFE, 0xFF21, 0x1F0A1, 0xE0080};
    for (char32_t cp : shown) EXPECT_FALSE(Utf8::isHiddenControl(cp)) << std::hex << static_cast<unsigned>(cp);
}

TEST(Utf8Test, CleanDropsBrokenBytesAndHiddenControlsAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string in;
        std::size_t maxChars;
        std::string out;
    };
    constexpr auto kAll = std::string_view::npos;
    // Only the escape byte itself goes, so its printable tail "[31m" stays. Literals are split
    // where a following letter such as d would be read as part of the hex escape.
    const Case cases[] = {
        {"plain", "Ada", kAll, "Ada"},
        {"letters of other scripts", "\xD8\xB9\xD9\x84\xD9\x8A \xE4\xB8\xAD", kAll, "\xD8\xB9\xD9\x84\xD9\x8A \xE4\xB8\xAD"},
        {"right-to-left override", "abc\xE2\x80\xAE" "def", kAll, "abcdef"},
        {"C0 and C1", "\x1B[31m\xC2\x9B" "x", kAll, "[31mx"},
        {"broken bytes", "\xFF" "a\xC0\xAF" "b\xED\xA0\x80", kAll, "ab"},
        {"cut in characters", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
        {"dropped ones do not count", "\xE2\x80\x8F\xE2\x80\x8F" "abc", 2, "ab"},
        {"nothing kept", "abc", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::clean(c.in, c.maxChars), c.out);
    }
}

}  // namespace
}  // namespace vantor
