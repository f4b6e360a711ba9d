// Who calls trump: a flicker of random draws for the first round after the
// menu, alternation after that.

#include "tests/match/MatchFixture.h"

namespace vantor::matchtest {
namespace {

class SelectTrumpCallerTest : public MatchFixture {};

TEST_F(SelectTrumpCallerTest, FirstRoundFlickersElevenDrawsThenStartsTheGame) {
    auto random = std::make_shared<ScriptedRandom>();
    // Alternating draws, 0.5 itself counting for the computer; any draw past
    // the eleventh would read 0.9 and show "Player" at the end.
    random->values = {0.5f, 0.9f, 0.1f, 0.6f, 0.2f, 0.7f, 0.3f, 0.8f, 0.4f, 1.0f, 0.0f, 0.9f, 0.9f, 0.9f};
    Random::setSource(random);
    ASSERT_EQ(GameController::TrumpCaller, -1);

    engine().loadScene("SetupGame");
    std::vector<std::string> shown;
    double firstShown = -1;
    ASSERT_TRUE(d().runUntil(
        [&] {
            if (engine().activeSceneName() == "Game") return true;
            const std::string text = d().text("TrumpCallerText");
            if (!text.empty() && firstShown < 0) firstShown = engine().time().time();
            if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
            return false;
        },
        5));
    const double elapsed = engine().time().time() - firstShown;

    EXPECT_EQ(random->valueCalls, 11);
    const std::vector<std::string> expected = {"Computer", "Player", "Computer", "Player", "Computer", "Player",
                                               "Computer", "Player", "Computer", "Player", "Computer"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(GameController::TrumpCaller, 1);
    // 20 refreshes 0.05 s apart.
    EXPECT_NEAR(elapsed, 1.0, 1.5 * d().dt());
    d().step();
    EXPECT_EQ(d().text("TrumpSelectorNameText"), "Trump caller: Computer");
}

TEST_F(SelectTrumpCallerTest, LaterRoundsAlternateAtOnce) {
    struct Case {
        int before;
        int after;
        const char* tableName;
    };
    const Case cases[] = {{1, 2, "Trump caller: You"}, {2, 1, "Trump caller: Computer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        restart();
        auto random = std::make_shared<ScriptedRandom>();
        Random::setSource(random);
        GameController::TrumpCaller = c.before;
        engine().loadScene("SetupGame");
        d().step(2);  // built, then started: the game is asked for in the same frame
        EXPECT_EQ(engine().activeSceneName(), "Game");
        EXPECT_EQ(GameController::TrumpCaller, c.after);
        EXPECT_EQ(random->valueCalls, 0);
        d().step();
        EXPECT_EQ(d().text("TrumpSelectorNameText"), c.tableName);
    }
}

}  // namespace
}  // namespace vantor::matchtest
