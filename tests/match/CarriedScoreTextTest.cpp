/*
 * Checks the sentences the table shows about a running score carried into a new round: what the
 * person must take to win, and how a draw came about. One test pins the exact wording around the
 * points where the sentence changes form. Another reads the numbers back out of the wording and
 * holds them against rules::roundResult, so that text and settlement must agree. Carried scores
 * are given from the computer's side, so a positive one puts the person behind.
 */
#include "match/TableTexts.h"

#include "rules/PlayRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

namespace vantor {
namespace {

// What the settlement makes of the person (player two) taking `taken` of
// the 15 tricks, with the computer's running score `carried` brought in.
int winnerWith(int taken, int carried, int caller) {
    // The carried score enters with opposite signs, so the two totals still add up to 15. With 3
    // carried, caller 1 and 10 taken they are 8 and 7, which settles as a draw (0).
    return rules::roundResult(carried + (15 - taken), -carried + taken, caller).winner;
}

// Gives the first capture group of the first match as a number, or nullopt when that wording does
// not occur. The pattern needs a group of digits, since stoi throws on text that is not a number.
std::optional<int> numberAfter(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return std::nullopt;
    return std::stoi(m[1].str());
}

TEST(CarriedScoreTextTest, SaysWhatTheCarriedScoreMeansInWords) {
    struct Case {
        int computerCarried;  // the computer's running score; the person's is its negation
        int caller;
        const char* text;
    };
    // A draw takes 7 tricks plus the carried score when the computer calls, 8 plus it when the
    // person calls, and a win takes one more. So 7 carried gives 14 and 15 for caller 1, but 15
    // and an impossible 16 for caller 2.
    const Case cases[] = {
        {0, 1, "You start level: take 8 tricks to win the bet, 7 to get it back"},
        {0, 2, "You start level: take 9 tricks to win the bet, 8 to get it back"},
        {3, 1, "You start 3 behind: take 11 tricks to win the bet, 10 to get it back"},
        {3, 2, "You start 3 behind: take 12 tricks to win the bet, 11 to get it back"},
        {-2, 1, "You start 2 ahead: take 6 tricks to win the bet, 5 to get it back"},
        {-7, 1, "You start 7 ahead: take 1 trick to win the bet; even none gets it back"},
        {-8, 1, "You start 8 ahead: the bet is yours whatever happens"},
        {-7, 2, "You start 7 ahead: take 2 tricks to win the bet, 1 to get it back"},
        {7, 1, "You start 7 behind: take 15 tricks to win the bet, 14 to get it back"},
        {7, 2,
         "You start 7 behind: this bet cannot be won; all 15 tricks only get it back. New Session on the score card "
         "starts again from 0."},
        {8, 1,
         "You start 8 behind: this bet cannot be won; all 15 tricks only get it back. New Session on the score card "
         "starts again from 0."},
        {12, 1,
         "You start 12 behind: this bet cannot be won whatever happens. New Session on the score card starts again "
         "from 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.computerCarried) + " carried, caller " + std::to_string(c.caller));
        EXPECT_EQ(TableTexts::whatItTakes(c.computerCarried, c.caller, 2), c.text);
    }
}

// For every carried score a session can reach, each number the sentence gives
// is the one the settlement agrees with: that many tricks win (or draw) and
// one fewer does not; "cannot be won" and "whatever happens" hold for every
// count of tricks.
TEST(CarriedScoreTextTest, TheNumbersAreTheOnesTheSettlementDecides) {
    for (int caller = 1; caller <= 2; ++caller)
        for (int carried = -40; carried <= 40; ++carried) {
            const std::string text = TableTexts::whatItTakes(carried, caller, 2);
            SCOPED_TRACE(text + " (caller " + std::to_string(caller) + ")");
            bool anyWin = false, allWin = true, anyDraw = false;
            for (int taken = 0; taken <= 15; ++taken) {
                const int w = winnerWith(taken, carried, caller);
                anyWin |= w == 2;
                allWin &= w == 2;
                anyDraw |= w == 0;
            }
            const int behind = carried > 0 ? carried : 0;
            if (behind > 0) {
                EXPECT_NE(text.find(std::to_string(behind) + " behind"), std::string::npos);
            }
            if (carried < 0) {
                EXPECT_NE(text.find(std::to_string(-carried) + " ahead"), std::string::npos);
            }

            if (allWin) {
                EXPECT_NE(text.find("yours whatever happens"), std::string::npos);
                // This form names no number of tricks, so the checks below, which expect one
                // wherever a win is possible, do not apply.
                continue;
            }
            const std::optional<int> win = numberAfter(text, "take (\\d+) tricks? to win");
            EXPECT_EQ(win.has_value(), anyWin);
            EXPECT_EQ(text.find("cannot be won") != std::string::npos, !anyWin);
            EXPECT_EQ(text.find("New Session") != std::string::npos, !anyWin);
            if (win) {
                EXPECT_EQ(winnerWith(*win, carried, caller), 2);
                // A correct number is at least 1 here: winning with 0 tricks means winning with
                // any count, and that case has already left the loop.
                EXPECT_NE(winnerWith(*win - 1, carried, caller), 2);
            }
            // The draw count appears in three wordings, the last of which spells zero as "none"
            // and so has to be set by hand.
            std::optional<int> draw = numberAfter(text, "(\\d+) to get it back");
            if (!draw) draw = numberAfter(text, "all (\\d+) tricks only get it back");
            if (text.find("even none gets it back") != std::string::npos) draw = 0;
            EXPECT_EQ(draw.has_value(), anyDraw);
            if (draw) {
                EXPECT_EQ(winnerWith(*draw, carried, caller), 0);
                if (*draw > 0) {
                    EXPECT_EQ(winnerWith(*draw - 1, carried, caller), 1);
                }
            }
        }
}

TEST(CarriedScoreTextTest, ADrawSaysHowItCameAbout) {
    struct Case {
        int computerCarried;
        int personTricks;
        const char* text;
    };
    // In the third row the computer's 9 tricks less the 2 it was behind make 7, and the person's 6
    // plus 2 make 8.
    const Case cases[] = {
        {0, 7, "Draw: you took 7 tricks, the computer 8, both on target"},
        {3, 10, "Draw: your 10 tricks made up the 3 you were behind"},
        {-2, 6, "Draw: the computer took 9 tricks and caught up your 2 ahead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableTexts::drawDetail(c.computerCarried, 2, c.personTricks, "the computer"), c.text);
}

}  // namespace
}  // namespace vantor
