// Texts and messages that used to lie over each other, measured on the real
// screens by their rectangles: the video's "Reward earned!" and the caption
// under it, a more-games entry's texts and its icon, the table choice's
// messages and its Play buttons, the table's hint button and its texts.

#include "engine/GameObject.h"
#include "engine/Rect.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "match/TrumpSelectionManager.h"
#include "platform/AdProvider.h"
#include "platform/HouseAdPanel.h"
#include "platform/HouseAdProvider.h"
#include "scenes/MoreGamesPanel.h"
#include "tests/shell/ShellFixture.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect rectOf(GameObject* o) { return o ? o->transform().worldRect() : Rect{}; }

using ScreenOverlapTest = shelltest::ShellFixture;

TEST_F(ScreenOverlapTest, TheVideosCountdownAndItsCaptionKeepApart) {
    auto provider = std::make_shared<HouseAdProvider>(HouseAdProvider::Settings{0.2f, 1.0f, false});
    AdProvider::install(provider);
    openMenu();
    ASSERT_TRUE(d().runUntil([&] { return provider->rewardBasedVideo().isLoaded(); }, 40));
    ASSERT_TRUE(d().click("AddChipsButton"));
    ASSERT_TRUE(d().click("ChipsVideoButton"));
    ASSERT_TRUE(d().runUntil([&] { return d().text("VideoCountdown") == "Reward earned!"; }, 5));
    GameObject* countdown = d().find("VideoCountdown");
    GameObject* caption = d().find("VideoCaption");
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(overlap(rectOf(countdown), rectOf(caption)));
    AdProvider::install(nullptr);
}

TEST_F(ScreenOverlapTest, AMoreGamesEntrysTextsStartClearOfItsIcon) {
    std::unique_ptr<GameObject> entry = MoreGamesPanel::makeEntry();
    entry->transform().localPosition = {640, 360, 0};
    const Rect icon = rectOf(entry->findChild("Icon"));
    for (const char* text : {"Name", "StoreHint"}) {
        SCOPED_TRACE(text);
        const Rect r = rectOf(entry->findChild(text));
        EXPECT_FALSE(overlap(icon, r));
        EXPECT_LE(r.x + r.width, rectOf(entry.get()).x + rectOf(entry.get()).width) << "inside the entry";
    }
}

TEST_F(ScreenOverlapTest, TheTableChoicesMessagesLieOverNoButton) {
    openMenu();
    ASSERT_TRUE(d().loadScene("CustomeTable"));
    ASSERT_TRUE(d().click("Minus1000"));  // below the smallest bet: refused, with a message
    GameObject* message = d().find("Message(Clone)");
    ASSERT_NE(message, nullptr);
    const Rect box = rectOf(message->child(0));
    std::vector<std::string> buttons;
    for (const char* name : {"PlayComputerButton", "PlayTwoDevicesButton", "BackButton", "Minus1000", "Plus1000",
                             "ResetButton"}) {
        ASSERT_NE(d().find(name), nullptr) << name;
        if (overlap(box, rectOf(d().find(name)))) buttons.push_back(name);
    }
    EXPECT_TRUE(buttons.empty()) << ::testing::PrintToString(buttons);
}

TEST_F(ScreenOverlapTest, TheTablesHintCountsAndSentencesKeepApart) {
    openMenu();
    GameController::TrumpCaller = 2;
    ASSERT_TRUE(d().loadScene("Game"));
    // As the person sees it before the first card: the trump panel and the
    // sentence on the carried score up.
    ASSERT_TRUE(d().runUntil(
        [&] {
            auto* tsm = engine().findObjectOfType<TrumpSelectionManager>();
            return tsm && tsm->isPlayerTrumpSelector;
        },
        10));
    EXPECT_TRUE(d().find("SessionText")->getComponent<Text>()->visible());
    const char* const names[] = {"HintButton",          "SessionText",          "PlayerTwoCarriedText",
                                 "PlayerTwoScoreText",  "PlayerOneScoreText",   "PlayerOneCarriedText",
                                 "TrumpSelectionPanel", "IllegalMoveBox",       "TrumpSelectorNameText"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        for (std::size_t j = i + 1; j < std::size(names); ++j) {
            GameObject* a = d().find(names[i]);
            GameObject* b = d().find(names[j]);
            ASSERT_NE(a, nullptr) << names[i];
            ASSERT_NE(b, nullptr) << names[j];
            EXPECT_FALSE(overlap(rectOf(a), rectOf(b))) << names[i] << " and " << names[j];
        }
}

}  // namespace
}  // namespace vantor
