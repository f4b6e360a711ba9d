/*
 * Checks the text form of an achievement record and the way Increment and Decrement rewrite such
 * records in the settings store. The record tests call toText() and parse() directly. The counter
 * tests put raw text in the settings under the achievement's id, make one call and read the text
 * back. Since both calls report through the log, a memory sink is attached for the length of each
 * test and searched for the expected lines.
 */
#include "profile/AchievementInterface.h"
#include "profile/AchievementRecord.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vantor {
namespace {

// Increment and Decrement are static and take only an id, so the test reaches the records they
// change through engine_. GoogleTest builds a new fixture for each test, which gives each its own
// engine and log sink.
class AchievementCounterTest : public ::testing::Test {
protected:
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }

    SettingsStore& settings() { return engine_.settings(); }

    Engine engine_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST(AchievementRecordTest, TextIsTheJoinedFormWithStringMembers) {
    // Both members are written as strings, the number too, and the flag is spelled with a capital
    // letter.
    EXPECT_EQ((AchievementRecord{3, false}.toText()), R"({"progress":"3","isClaimed":"False"})");
    EXPECT_EQ((AchievementRecord{0, true}.toText()), R"({"progress":"0","isClaimed":"True"})");
}

TEST(AchievementRecordTest, ParsesWhatItWritesAndToleratesOtherLayouts) {
    struct Case {
        std::string text;
        AchievementRecord expected;
    };
    // The flag defaults to claimed: a missing member, an empty string and an unquoted false all
    // give true. Progress is more lenient, accepting spaces around the digits (" 7 " gives 7) and
    // a bare number.
    const Case cases[] = {
        {R"({"progress":"12","isClaimed":"False"})", {12, false}},
        {R"({"progress":"12","isClaimed":"True"})", {12, true}},
        {R"( { "isClaimed" : "False" , "progress" : " 7 " } )", {7, false}},
        // Only the exact text "False" means unclaimed.
        {R"({"progress":"1","isClaimed":"false"})", {1, true}},
        {R"({"progress":"1","isClaimed":""})", {1, true}},
        {R"({"progress":"1","isClaimed":false})", {1, true}},
        {R"({"progress":"1"})", {1, true}},
        {R"({"progress":5,"isClaimed":"False"})", {5, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AchievementRecord::parse(c.text), c.expected);
    }
}

TEST(AchievementRecordTest, DamagedTextIsRefused) {
    // Progress must be present and a whole number that fits its type, whereas a missing isClaimed
    // is accepted above. 99999999999 has only digits but is beyond a 32-bit integer.
    for (const std::string text : {"not json", R"({"progress":"abc","isClaimed":"False"})",
                                   R"({"progress":"3.5","isClaimed":"False"})",
                                   R"({"progress":"99999999999","isClaimed":"False"})",
                                   R"({"progress":"","isClaimed":"False"})", R"({"isClaimed":"False"})",
                                   R"(["progress","3"])", R"("3")", R"({"progress":[3]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AchievementRecord::parse(text), std::runtime_error);
    }
}

// A counter starts only when something else has stored its record. Neither call creates the key,
// though the attempt is still logged.
TEST_F(AchievementCounterTest, CounterWithoutRecordIsNotCounted) {
    AchievementInterface::Increment(5);
    AchievementInterface::Decrement(107);
    EXPECT_FALSE(settings().hasKey("5"));
    EXPECT_FALSE(settings().hasKey("107"));
    EXPECT_TRUE(log_->contains("Achievement 5 string "));
}

TEST_F(AchievementCounterTest, IncrementAndDecrementRewriteTheRecord) {
    struct Case {
        const char* what;
        bool increment;
        std::string before;
        std::string after;
    };
    // An increment adds one and keeps the flag; a decrement takes ten, stops at 0 and always
    // clears the flag. So 25 becomes 15, while 4 becomes 0 and not -6.
    const Case cases[] = {
        {"increment counts one up", true, R"({"progress":"3","isClaimed":"False"})",
         R"({"progress":"4","isClaimed":"False"})"},
        {"increment keeps the claimed flag", true, R"({"progress":"3","isClaimed":"True"})",
         R"({"progress":"4","isClaimed":"True"})"},
        {"increment counts past the goal", true, R"({"progress":"0","isClaimed":"False"})",
         R"({"progress":"1","isClaimed":"False"})"},
        {"any flag other than False is claimed", true, R"({"progress":"3","isClaimed":"yes"})",
         R"({"progress":"4","isClaimed":"True"})"},
        {"decrement stops at 0", false, R"({"progress":"4","isClaimed":"False"})",
         R"({"progress":"0","isClaimed":"False"})"},
        {"decrement takes ten and unclaims", false, R"({"progress":"25","isClaimed":"True"})",
         R"({"progress":"15","isClaimed":"False"})"},
        {"decrement of exactly ten", false, R"({"progress":"10","isClaimed":"True"})",
         R"({"progress":"0","isClaimed":"False"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().setString("42", c.before);
        log_->clear();
        if (c.increment) AchievementInterface::Increment(42);
        else AchievementInterface::Decrement(42);
        EXPECT_EQ(settings().getString("42"), c.after);
        // The old text is logged as it was stored, before parsing: the "yes" case expects "yes"
        // here and "True" in the new text.
        EXPECT_TRUE(log_->contains("Achievement 42 string " + c.before));
        EXPECT_TRUE(log_->contains("Achievement 42 string " + c.after));
    }
}

TEST_F(AchievementCounterTest, DamagedRecordIsLoggedWithItsIdAndLeftAlone) {
    for (const std::string damaged : {"{not json", R"({"progress":"abc","isClaimed":"False"})", R"([1,2])"}) {
        SCOPED_TRACE(damaged);
        settings().setString("7", damaged);
        log_->clear();
        AchievementInterface::Increment(7);
        // The failure must be caught inside the call and nothing written back, or the damaged text
        // would be lost.
        EXPECT_EQ(settings().getString("7"), damaged);
        EXPECT_TRUE(log_->contains(LogLevel::Error, "Exception While Increment Achievement Id7 "));

        AchievementInterface::Decrement(7);
        EXPECT_EQ(settings().getString("7"), damaged);
        EXPECT_TRUE(log_->contains(LogLevel::Error, "Exception While Decrement Achievement Id7 "));
    }
}

}  // namespace
}  // namespace vantor
