// The scene a start opens, as the window opens it: straight onto the table the
// game must still be played, as the first game after the menu would be.

#include "match/GameController.h"
#include "scenes/SceneCatalog.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using StartSceneTest = shelltest::ShellFixture;

TEST_F(StartSceneTest, StartingOnTheTableDrawsACallerAndPlaysTheGameToTheScoreCard) {
    SceneCatalog::openAtStart(engine(), "Game");
    d().step();
    ASSERT_EQ(scene(), "Game");
    EXPECT_TRUE(GameController::TrumpCaller == 1 || GameController::TrumpCaller == 2) << GameController::TrumpCaller;
    EXPECT_TRUE(playRoundToScorecard());
    EXPECT_FALSE(log_->contains("no trump caller"));
}

TEST_F(StartSceneTest, OtherStartsAndAChosenCallerAreLeftAsTheyAre) {
    struct Case {
        const char* scene;
        int callerBefore;
        int callerAfter;
    };
    const Case cases[] = {
        {"Menu", -1, -1},
        {"SetupGame", -1, -1},  // the setup scene draws it itself, with its flicker
        {"Game", 1, 1},
        {"Game", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.callerBefore));
        GameController::TrumpCaller = c.callerBefore;
        SceneCatalog::openAtStart(engine(), c.scene);
        EXPECT_EQ(GameController::TrumpCaller, c.callerAfter);
        d().step();
        EXPECT_EQ(scene(), c.scene);
    }
}

}  // namespace
}  // namespace vantor
