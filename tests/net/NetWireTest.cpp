/*
 * Pins down the byte format of the network messages, so that a change to it shows up as a failing
 * test and not as two devices misreading each other. Values are written and compared with literal
 * bytes, then read back from the same bytes. Damaged input must fail with a set error text and a
 * neutral value. The last test goes one level up, to the frames that pack several messages into
 * one packet.
 */
#include "net/NetMessage.h"
#include "net/NetReader.h"
#include "net/NetWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte carries seven bits, lowest first, and its top bit says that another follows. For
// example, 300 is 2 times 128 plus 44, so it becomes 44 with the top bit set, 0xAC, then 0x02. The
// rows sit at the edges where the length grows, such as 127 to 128 and 16383 to 16384. Negative
// numbers travel as their unsigned 32-bit pattern and so take five bytes.
TEST(NetWireTest, PackedIntegersHaveTheirExactBytes) {
    struct Case {
        std::int64_t value;  // as int32 when negative
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
    };
    for (const Case& c : cases) {
        NetWriter w;
        w.writeInt(static_cast<std::int32_t>(c.value));
        EXPECT_EQ(w.bytes(), c.bytes) << c.value;
        NetReader r(w.bytes());
        EXPECT_EQ(r.readInt(), static_cast<std::int32_t>(c.value)) << c.value;
        // Being at the end matters as much as the value: a reader that stopped one byte short
        // would misread the next field.
        EXPECT_TRUE(r.ok() && r.atEnd()) << c.value;
    }
}

TEST(NetWireTest, MalformedValuesFailTheReaderWithoutReadingPastTheEnd) {
    struct Case {
        const char* what;
        Bytes bytes;
        int kind;  // 0 packed integer, 1 bool, 2 text
        const char* error;
    };
    // All 257 letters are really there, so the only thing wrong is the length. The count is 0x81
    // 0x02, that is 1 plus 2 times 128.
    Bytes tooLong(2 + 257, 'a');  // a count of 257, then 257 letters
    tooLong[0] = 0x81;
    tooLong[1] = 0x02;
    // Four bytes hold 28 bits, so the fifth may add only four more: 0x0F passes, while 0x1F sets
    // bit 32 and must fail. The last two texts are well-formed byte patterns that UTF-8 forbids, a
    // slash spread over two bytes and the surrogate U+D800.
    const std::vector<Case> cases = {
        {"empty integer", {}, 0, "truncated packed integer"},
        {"integer cut after a continuation", {0x80}, 0, "truncated packed integer"},
        {"six-byte integer", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 0, "packed integer above 32 bits"},
        {"fifth byte over 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, 0, "packed integer above 32 bits"},
        {"bool 2", {0x02}, 1, "bool that is neither 0 nor 1"},
        {"missing bool", {}, 1, "truncated message"},
        {"text longer than its bytes", {0x05, 'a', 'b'}, 2, "truncated message"},
        {"text over the bound", tooLong, 2, "text over the length bound"},
        {"text with a lone continuation byte", {0x01, 0x80}, 2, "text that is not UTF-8"},
        {"overlong slash", {0x02, 0xC0, 0xAF}, 2, "text that is not UTF-8"},
        {"surrogate", {0x03, 0xED, 0xA0, 0x80}, 2, "text that is not UTF-8"},
    };
    for (const Case& c : cases) {
        NetReader r(c.bytes);
        if (c.kind == 0) {
            // A failed read gives 0, false or an empty text, which can also be real values, so
            // callers have to ask ok() before using them.
            EXPECT_EQ(r.readUInt(), 0u) << c.what;
        } else if (c.kind == 1) {
            EXPECT_FALSE(r.readBool()) << c.what;
        } else {
            EXPECT_EQ(r.readText(), "") << c.what;
        }
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_STREQ(r.error(), c.error) << c.what;
        EXPECT_LE(r.position(), c.bytes.size()) << c.what;
        EXPECT_EQ(r.readUInt(), 0u) << c.what << ": a failed reader stays failed";
    }
}

TEST(NetWireTest, TextsBoolsAndCardsRoundTripInTheirEncoding) {
    NetWriter w;
    w.writeText("Zoë");
    w.writeBool(true);
    w.writeBool(false);
    w.writeCard({3, 14});
    // The text's count is 4 because it counts bytes and not letters, the last letter taking two.
    // The card is just suit and rank, one byte each for these small values.
    const Bytes expected = {0x04, 'Z', 'o', 0xC3, 0xAB, 0x01, 0x00, 0x03, 0x0E};
    EXPECT_EQ(w.bytes(), expected);
    NetReader r(w.bytes());
    EXPECT_EQ(r.readText(), "Zoë");
    EXPECT_TRUE(r.readBool());
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.readCard(), CardValue(3, 14));
    EXPECT_TRUE(r.ok() && r.atEnd());
}

TEST(NetWireTest, FramesCarryLengthAndTypeAndSplitBackIntoMessages) {
    Bytes packet;
    const Bytes a = {0xAA, 0xBB, 0xCC};
    ASSERT_TRUE(appendFrame(packet, 5, a));
    ASSERT_TRUE(appendFrame(packet, 9, {}));
    // Length and type are two bytes each, low byte first. The length leaves out the header, so the
    // second frame has length 0 and is still a complete message.
    EXPECT_EQ(packet, (Bytes{0x03, 0x00, 0x05, 0x00, 0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x09, 0x00}));

    std::vector<NetFrame> frames;
    std::string error;
    ASSERT_TRUE(splitFrames(packet, frames, error));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].type, 5);
    EXPECT_EQ(Bytes(frames[0].payload.begin(), frames[0].payload.end()), a);
    EXPECT_EQ(frames[1].type, 9);
    EXPECT_TRUE(frames[1].payload.empty());

    struct Case {
        const char* what;
        Bytes packet;
        const char* error;
    };
    // In the last row a whole empty frame of type 7 comes first and one stray byte follows. The
    // split must still fail, so a caller cannot treat a false result as an empty packet.
    const std::vector<Case> damaged = {
        {"three header bytes", {0x00, 0x00, 0x05}, "truncated message header"},
        {"length past the end", {0x09, 0x00, 0x05, 0x00, 0x01}, "message longer than its packet"},
        {"good frame then a cut one", {0x00, 0x00, 0x07, 0x00, 0x02}, "truncated message header"},
    };
    for (const Case& c : damaged) {
        std::vector<NetFrame> out;
        std::string why;
        EXPECT_FALSE(splitFrames(c.packet, out, why)) << c.what;
        EXPECT_EQ(why, c.error) << c.what;
    }
}

}  // namespace
}  // namespace vantor
