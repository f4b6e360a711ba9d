/*
 * Checks that a text of the form x,y@time is read into a point and a time, and that a text which
 * strays from that form or its ranges gives no value.
 */
#include "modes/ScriptedClick.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantor {
namespace {

TEST(ScriptedClickTest, ReadsAPointAndATime) {
    struct Case {
        const char* text;
        bool valid;
        float x = 0, y = 0;
        double at = 0;
    };
    // Both edges of the canvas count as inside it: 0,0 and 1280,720 are read, while 1281 is
    // refused.
    const std::vector<Case> cases = {
        {"640,650@5", true, 640, 650, 5},
        {"448.5,648@12.25", true, 448.5f, 648, 12.25},
        {"0,0@0", true, 0, 0, 0},
        {"1280,720@1", true, 1280, 720, 1},
        {"1281,10@1", false},   // off the canvas
        {"10,-1@1", false},
        {"10,10@-1", false},    // before the start
        {"10,10", false},
        {"10@1,10", false},
        {"a,10@1", false},
        {"10,10@1s", false},
        {"", false},
        {"nan,10@1", false},
    };
    for (const Case& c : cases) {
        const std::optional<ScriptedClick> click = ScriptedClick::parse(c.text);
        ASSERT_EQ(click.has_value(), c.valid) << c.text;
        // A refused row has no click to compare, so its default zeros are not looked at.
        if (!click) continue;
        EXPECT_FLOAT_EQ(click->point.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(click->point.y, c.y) << c.text;
        EXPECT_DOUBLE_EQ(click->at, c.at) << c.text;
    }
}

}  // namespace
}  // namespace vantor
