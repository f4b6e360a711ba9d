// A new player's first menu asks for his name once: typed, it is his; skipped
// in any way, he stays unnamed and the score card calls him "Player", never
// by the field's placeholder; the next start does not ask again.

#include "engine/InputField.h"
#include "engine/Text.h"
#include "engine/StaticRegistry.h"
#include "match/ScoreCardManager.h"
#include "profile/PlayerName.h"
#include "shell/NamePrompt.h"
#include "tests/shell/ShellFixture.h"

#include <functional>
#include <string>

namespace vantor {
namespace {

class NamePromptTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Done after the base SetUp, so whatever that leaves under the key is gone before a test
        // opens the menu.
        engine().settings().deleteKey(NamePrompt::kAskedKey);  // a device never started
    }

    bool asked() { return active("NamePrompt"); }
    // The game is expected to store the name under exactly this key, so a respelling here alone
    // would make the lookup miss.
    std::string storedName() { return engine().settings().getString("UeserName"); }
    InputField* field() { return d().findComponent<InputField>("FirstNameInput"); }

    // A later start of the game on the same data folder.
    void restart() {
        // Resets the registered statics but keeps the engine's settings, so a name seen after this
        // comes from stored data.
        StaticRegistry::resetAll();
        openMenu();
        d().step();
    }

    // The name on a score card row.
    std::string scoreCardName() {
        // The score is added before the scene loads so that the list has a row to show. A failed
        // lookup below returns its own text instead of crashing, and the caller's EXPECT_EQ then
        // prints which step was missing.
        ScoreCardManager::AddScore(1);
        if (!d().loadScene("Scorecard")) return "no score card";
        d().step();
        GameObject* content = d().find("ScoreList");
        content = content ? content->findChild("Content") : nullptr;
        if (!content) return "no list";
        for (const auto& row : content->children()) {
            if (!row->activeInHierarchy()) continue;
            // The name is the second Text of the first active row, so a Text added ahead of it
            // would shift this index.
            const auto texts = row->getComponentsInChildren<Text>(true);
            return texts.size() > 1 ? texts[1]->text : "no name cell";
        }
        return "no rows";
    }
};

TEST_F(NamePromptTest, ATypedNameIsThePlayersAndTheQuestionIsNotAskedAgain) {
    openMenu();
    d().step();
    ASSERT_TRUE(asked());
    EXPECT_FALSE(d().clickable("PlayButton")) << "the question lies over the menu";
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->isFocused()) << "the player can type at once";
    ASSERT_NE(field()->placeholder.get(), nullptr);
    EXPECT_EQ(field()->placeholder->text, "Enter Your Name");

    d().type("Mira");
    d().pressKey(Key::Enter);
    d().step();
    EXPECT_FALSE(asked());
    EXPECT_EQ(storedName(), "Mira");
    EXPECT_EQ(d().text("MenuUserName"), "Mira");
    EXPECT_TRUE(d().clickable("PlayButton"));
    EXPECT_EQ(engine().settings().getInt(NamePrompt::kAskedKey), 1);

    restart();
    EXPECT_FALSE(asked());
    EXPECT_EQ(d().text("MenuUserName"), "Mira");
    EXPECT_EQ(scoreCardName(), "Mira");
}

TEST_F(NamePromptTest, EveryWayOfSkippingLeavesThePlayerUnnamedAsPlayerOnTheScoreCard) {
    struct Case {
        const char* what;
        // An ASSERT that fails inside one of these lambdas returns from the lambda alone; the
        // failure is recorded, but the loop body carries on.
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"Skip", [this] { ASSERT_TRUE(d().click("NameSkipButton")); }},
        {"the back key", [this] { d().pressKey(Key::Escape); }},
        {"OK on an empty field", [this] { ASSERT_TRUE(d().click("NameOkButton")); }},
        {"Enter on blanks", [this] {
             d().type("   ");
             d().pressKey(Key::Enter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticRegistry::resetAll();
        // The previous case left the asked key at 1; without clearing it the menu would not ask
        // again and the ASSERT on asked() would fail.
        engine().settings().deleteAll();
        openMenu();
        d().step();
        ASSERT_TRUE(asked());
        c.answer();
        d().step();
        EXPECT_FALSE(asked());
        // Matters most for the back key: the press must close the question without also asking the
        // game to quit.
        EXPECT_FALSE(engine().quitRequested());
        EXPECT_EQ(engine().settings().getInt(NamePrompt::kAskedKey), 1);
        EXPECT_EQ(storedName(), PlayerName::kUnnamed) << "nothing typed, nothing stored";
        EXPECT_TRUE(d().clickable("PlayButton"));

        restart();
        EXPECT_FALSE(asked()) << "asked once only";
        EXPECT_EQ(scoreCardName(), "Player");
    }
}

TEST_F(NamePromptTest, APlayerFromAnEarlierStartIsNotAsked) {
    // The asked key is still absent after SetUp, so it is these traces of an earlier start that
    // keep the question away.
    engine().settings().setInt("isFirstGameLaunch", 1);
    engine().settings().setInt("coins", 4200);
    openMenu();
    d().step();
    EXPECT_FALSE(asked());
    EXPECT_TRUE(d().clickable("PlayButton"));
}

}  // namespace
}  // namespace vantor
