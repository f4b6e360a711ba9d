// Every text of every scene, as built and after a few seconds of play, in
// the game's own wording: one word for the currency and no typewriter
// punctuation.

#include "engine/Engine.h"
#include "engine/HeadlessDriver.h"
#include "engine/Text.h"
#include "profile/UserProfileManager.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

namespace vantor {
namespace {

// What a text on screen must not hold, and why.
struct Rule {
    const char* pattern;
    const char* why;
};
const Rule kRules[] = {
    {"[Cc][Hh][Ii][Pp]", "the currency is \"coins\""},
    {"[Ss]uite", "a suit is a suit"},
    {" [!?:;,]", "a space before punctuation"},
    {"!!|\\?\\?", "shouting"},
    {"[A-Za-z] \\.\\.\\.", "a space before an ellipsis"},
};

std::vector<std::string> faults(const std::string& text) {
    std::vector<std::string> out;
    for (const Rule& rule : kRules)
        if (std::regex_search(text, std::regex(rule.pattern))) out.push_back(rule.why);
    return out;
}

TEST(OnScreenWordingTest, TheRulesCatchTheWordingTheyAreFor) {
    const std::pair<const char*, bool> cases[] = {
        {"Got 500 Chips", true},        {"Trump Suite", true},         {"No Vidoe Ad Available !", true},
        {"Coins : 9500", true},         {"Amount !!!!", true},         {"Connecting ...", true},
        {"You got 500 coins!", false},  {"Trump Suit", false},         {"Coins: 9,500", false},
        {"Loading...", false},          {"Tricks Won 0/8", false},     {"Leave the game?", false},
    };
    for (const auto& [text, faulty] : cases) EXPECT_EQ(!faults(text).empty(), faulty) << text;
}

TEST(OnScreenWordingTest, EveryScenesTextsFollowTheRules) {
    for (const char* scene : {"Menu", "CustomeTable", "SetupGame", "Game", "Scorecard", "MultiplayerGame"}) {
        for (const int coins : {0, 10000}) {
            SCOPED_TRACE(std::string(scene) + " with " + std::to_string(coins) + " coins");
            HeadlessDriver d;
            SceneCatalog::registerAll(d.engine());
            d.engine().settings().setInt("isFirstGameLaunch", 1);
            d.engine().settings().setInt("coins", coins);
            UserProfileManager::loadProfile();
            ASSERT_TRUE(d.loadScene(scene));
            // Built, then a few seconds on: the deal, the trump choice, the
            // notices that come by themselves.
            for (const double seconds : {0.0, 4.0}) {
                d.runSeconds(seconds);
                for (const Text* text : d.engine().findObjectsOfType<Text>(true))
                    for (const std::string& why : faults(text->text))
                        ADD_FAILURE() << text->gameObject().name() << ": \"" << text->text << "\": " << why;
            }
        }
    }
}

}  // namespace
}  // namespace vantor
