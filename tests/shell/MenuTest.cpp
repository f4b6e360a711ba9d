// The main menu through the real scenes: its choices, the coin check, the
// resets on entering it, more games, the exit dialog, the profile panel and
// the settings panel.

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Rect.h"
#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Transform.h"
#include "match/GameController.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "platform/NetworkReachability.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "services/MoreGames.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"
#include "shell/SceneController.h"
#include "shell/Setting.h"
#include "shell/SlideShowContents.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

using MenuTest = shelltest::ShellFixture;

TEST_F(MenuTest, EveryChoiceLoadsItsSceneBehindTheLoadingScreen) {
    struct Case {
        const char* button;
        const char* scene;
        int slideShow;  // the series the slides are to show, 0: not a slide scene
    };
    const Case cases[] = {{"PlayButton", "SetupGame", 0},     {"MultiplayerButton", "MultiplayerGame", 0},
                          {"TableButton", "CustomeTable", 0}, {"HowToPlayButton", "SlideShow", 2},
                          {"AboutButton", "SlideShow", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openMenu();
        // Cleared for each case so that a number left by an earlier one cannot pass:
        // HowToPlayButton leaves 2, and AboutButton has to set 1 itself.
        SlideShowContents::slideShowNumber = 0;
        ASSERT_TRUE(d().click(c.button));
        EXPECT_TRUE(loadingScreenShown());
        // The click only puts up the loading screen. The scene changes in the next frame, which is
        // why the menu is still expected here and the new scene after the single step below.
        EXPECT_EQ(scene(), "Menu");
        // The loading screen lies over the menu: nothing under it takes a click.
        EXPECT_FALSE(d().clickable("PlayButton"));

        d().step();
        EXPECT_EQ(scene(), c.scene);
        ASSERT_TRUE(arriveAt(c.scene, 1));
        if (c.slideShow) {
            EXPECT_EQ(SlideShowContents::slideShowNumber, c.slideShow);
        }
        EXPECT_FALSE(active("Notice"));
    }
}

TEST_F(MenuTest, TooFewCoinsForTheBetShowTheNoticeAndTheMenuStays) {
    struct Case {
        const char* button;
        std::int32_t coins;
        bool opens;
    };
    // The limit is tested on both sides: 499 coins are refused and 500 are enough, the same 500
    // the bet is reset to on entering the menu.
    const Case cases[] = {{"PlayButton", 499, false},        {"PlayButton", 500, true},
                          {"MultiplayerButton", 499, false}, {"MultiplayerButton", 500, true},
                          {"PlayButton", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.coins));
        openMenu();
        // Set once the menu is open, so the check has to use the coins held at the click and not a
        // number remembered from when the menu was built.
        UserProfileManager::setCoins(c.coins);
        ASSERT_TRUE(d().click(c.button));
        // One frame is enough for an accepted choice to change the scene, so after three a menu
        // that is still there means the choice was refused.
        d().step(3);
        if (c.opens) {
            EXPECT_NE(scene(), "Menu");
            EXPECT_FALSE(active("Notice"));
        } else {
            EXPECT_EQ(scene(), "Menu");
            EXPECT_FALSE(loadingScreenShown());
            EXPECT_TRUE(active("Notice"));
            EXPECT_TRUE(d().click("NoticeCloseButton"));
            EXPECT_FALSE(active("Notice"));
        }
    }
}

TEST_F(MenuTest, EnteringTheMenuResetsBetsTrumpCallersAndTheTwoDeviceLookup) {
    openMenu();
    // What a table choice and a finished match leave behind.
    GameController::setBetCoins(2000);
    MultiPlayerGameController::setBetCoins(3500);
    GameController::TrumpCaller = 2;
    MultiPlayerGameController::TrumpCaller = 1;
    MultiPlayerGameController::isFistGamePlay = false;

    ASSERT_TRUE(d().loadScene("MultiplayerGame"));
    // The menu is entered again the way a player would do it, through the match's own back button,
    // so the resets must happen on that path too.
    ASSERT_TRUE(d().click("BackButton"));
    ASSERT_TRUE(arriveAt("Menu"));
    EXPECT_EQ(GameController::BetCoins(), 500);
    EXPECT_EQ(MultiPlayerGameController::BetCoins(), 500);
    EXPECT_EQ(GameController::TrumpCaller, -1);
    EXPECT_EQ(MultiPlayerGameController::TrumpCaller, -1);
    EXPECT_TRUE(MultiPlayerGameController::isFistGamePlay);
}

TEST_F(MenuTest, EnteringTheMenuRemovesALeftOverLobbyOrLogsThatThereIsNone) {
    openMenu();
    // This first entry finds no lobby object and logs the message; the second half of the test
    // checks the opposite case.
    EXPECT_TRUE(log_->contains("No Game Object Found "));

    // A lobby object that outlives its scene, as the two-device match keeps one.
    ASSERT_TRUE(d().loadScene("MultiplayerGame"));
    GameObject* lobby = engine().addRoot(GameObject::create("NetworkManager"));
    // Marked to survive the scene change, so if it is gone afterwards, entering the menu removed
    // it and not the unloading of the old scene.
    engine().dontDestroyOnLoad(lobby);
    // The log still holds the message from the first entry. Without clearing it, the last check
    // would fail even though the lobby was found.
    log_->clear();
    ASSERT_TRUE(d().loadScene("Menu"));
    EXPECT_FALSE(active("NetworkManager"));
    EXPECT_FALSE(log_->contains("No Game Object Found "));
}

// "More Games" used to open the exit dialog offline; now the pop-up opens
// whatever the state and says what it lacks.
TEST_F(MenuTest, MoreGamesOpensThePopUpInEveryStateAndSaysWhatItLacks) {
    struct Case {
        const char* name;
        bool network;
        bool feedAddress;
        bool stored;
        const char* says;  // what the pop-up says at once, "" when a list is on its way
        bool retry;
    };
    const Case cases[] = {{"offline, nothing stored", false, true, false, "More Games needs the network", true},
                          {"offline, a stored list", false, true, true, "", false},
                          {"online", true, true, false, "", false},
                          {"online but no feed address, nothing stored", true, false, false, "No games to show", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.feedAddress)
            ::setenv("VANTOR_FEED_URL", "https://127.0.0.1:9/feed", 1);
        else
            ::unsetenv("VANTOR_FEED_URL");
        std::filesystem::remove(StorageUtilities::StorageHandler::pathFor("App_Data"));
        MoreGames::isLoaded = false;  // the file it stood for is gone
        if (c.stored)
            StorageUtilities::StorageHandler::SaveData(
                nlohmann::json::array({nlohmann::json{{"App_Name", "One"}, {"Package_Name", "com.maker.one"}}}),
                "App_Data");
        openMenu();
        NetworkReachability::setReachable(c.network);
        auto* popUp = d().findComponent<CanvasGroup>("TryMoreAppsPopUp");
        ASSERT_NE(popUp, nullptr);
        EXPECT_FALSE(d().clickable("MoreGamesCloseButton"));

        ASSERT_TRUE(d().click("MoreGamesButton"));
        EXPECT_EQ(popUp->alpha, 1.0f);
        EXPECT_TRUE(popUp->blocksRaycasts);
        EXPECT_TRUE(d().clickable("MoreGamesCloseButton"));
        EXPECT_FALSE(active("ExitPopup"));
        d().step();
        EXPECT_EQ(d().text("MoreGamesStatus"), c.says);
        EXPECT_EQ(d().clickable("MoreGamesRetryButton"), c.retry);
        // The "tap an app" hint only over a pop-up that lists apps.
        EXPECT_EQ(d().text("Message(Clone)/MessageBox/Text") == "Tap a game to open it in the store", *c.says == '\0');
        EXPECT_EQ(scene(), "Menu");

        ASSERT_TRUE(d().click("MoreGamesCloseButton"));
        EXPECT_EQ(popUp->alpha, 0.0f);
        EXPECT_TRUE(d().clickable("PlayButton"));
    }
    ::unsetenv("VANTOR_FEED_URL");
}

// A double tap on "More Games" opens the pop-up with the first tap; the
// second must reach nothing of it, above all not its "Quit Game". Leaving
// from the pop-up asks like every other way out.
TEST_F(MenuTest, ADoubleClickOnMoreGamesNeverQuits) {
    struct Case {
        const char* name;
        bool network;
        bool stored;
    };
    const Case cases[] = {{"online, the feed failing", true, false},
                          {"offline, a stored list", false, true},
                          {"offline, nothing stored", false, false}};
    ::setenv("VANTOR_FEED_URL", "https://127.0.0.1:9/feed", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(StorageUtilities::StorageHandler::pathFor("App_Data"));
        MoreGames::isLoaded = false;  // the file it stood for is gone
        if (c.stored)
            StorageUtilities::StorageHandler::SaveData(
                nlohmann::json::array({nlohmann::json{{"App_Name", "One"}, {"Package_Name", "com.maker.one"}}}),
                "App_Data");
        openMenu();
        NetworkReachability::setReachable(c.network);
        const Vector2 moreGames = d().find("MoreGamesButton")->transform().worldRect().center();
        for (int frames : {0, 1, 10}) {
            SCOPED_TRACE(frames);
            ASSERT_TRUE(d().clickAt(moreGames));
            d().step(frames);
            d().clickAt(moreGames);
            d().step(2);
            EXPECT_FALSE(engine().quitRequested());
            EXPECT_FALSE(active("ExitPopup"));
            EXPECT_EQ(d().findComponent<CanvasGroup>("TryMoreAppsPopUp")->alpha, 1.0f);
            ASSERT_TRUE(d().click("MoreGamesCloseButton"));
        }

        // None of the pop-up's buttons lies over a button of the menu.
        ASSERT_TRUE(d().click("MoreGamesButton"));
        const auto overlap = [](const Rect& a, const Rect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        const auto under = [](const GameObject* o, const GameObject* ancestor) {
            for (; o; o = o->parent())
                if (o == ancestor) return true;
            return false;
        };
        GameObject* canvas = d().find("Canvas");
        ASSERT_NE(canvas, nullptr);
        std::vector<GameObject*> menuButtons;
        for (Button* b : engine().findObjectsOfType<Button>())
            if (b->gameObject().activeInHierarchy() && under(&b->gameObject(), canvas))
                menuButtons.push_back(&b->gameObject());
        ASSERT_GE(menuButtons.size(), 12u);
        auto* list = d().findComponent<MoreGames>("TryMoreAppsPopUp");
        ASSERT_NE(list, nullptr);
        const std::pair<const char*, GameObject*> mine[] = {
            {"Close", d().find("MoreGamesCloseButton")},
            {"Quit Game", d().find("MoreGamesExitButton")},
            {"Retry", list->retryButton.get()}};
        for (const auto& [name, button] : mine) {
            ASSERT_NE(button, nullptr) << name;
            for (GameObject* b : menuButtons)
                EXPECT_FALSE(overlap(button->transform().worldRect(), b->transform().worldRect()))
                    << name << " lies over " << b->name();
        }

        // Its "Quit Game" asks; "No" goes back to the pop-up.
        ASSERT_TRUE(d().click("MoreGamesExitButton"));
        EXPECT_TRUE(active("ExitPopup"));
        EXPECT_FALSE(engine().quitRequested());
        ASSERT_TRUE(d().click("ExitNoButton"));
        EXPECT_FALSE(active("ExitPopup"));
        EXPECT_TRUE(d().clickable("MoreGamesCloseButton"));
        EXPECT_FALSE(engine().quitRequested());
    }
    ::unsetenv("VANTOR_FEED_URL");
}

TEST_F(MenuTest, TheBackKeyAsksBeforeLeavingTheGame) {
    openMenu();
    EXPECT_FALSE(active("ExitPopup"));
    d().pressKey(Key::Escape);
    EXPECT_TRUE(active("ExitPopup"));
    EXPECT_FALSE(d().clickable("PlayButton"));

    ASSERT_TRUE(d().click("ExitNoButton"));
    EXPECT_FALSE(active("ExitPopup"));
    // "No" must close the dialog without a quit request. The dialog is then opened a second time,
    // so it has to be usable again after a refusal.
    EXPECT_FALSE(engine().quitRequested());

    d().pressKey(Key::Escape);
    ASSERT_TRUE(d().click("ExitYesButton"));
    // Quitting is only recorded as a request, so the test can read it after the click.
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuTest, TheProfilePanelOpensFromTheMenuAndTheBackKeyClosesIt) {
    openMenu();
    EXPECT_EQ(d().text("MenuCoins"), "10,000");
    // An unnamed player is "Player" on the menu, as on the score card; the
    // profile still invites a name.
    EXPECT_EQ(d().text("MenuUserName"), "Player");
    EXPECT_EQ(d().text("ProfileHint"), "View profile");
    EXPECT_FALSE(active("UserProfile"));

    ASSERT_TRUE(d().click("ProfileButton"));
    EXPECT_TRUE(active("UserProfile"));
    EXPECT_EQ(d().text("ProfileName"), "Enter Your Name");
    EXPECT_EQ(d().text("TotalCoins"), "Coins: 10,000");
    EXPECT_EQ(d().text("TotalMatches"), "Games played: 0");
    EXPECT_FALSE(d().clickable("PlayButton"));

    // Renaming and choosing a picture show on the menu at once.
    ASSERT_TRUE(d().click("EditNameButton"));
    EXPECT_FALSE(active("ProfileName"));
    d().type("Mira");
    d().pressKey(Key::Enter);
    EXPECT_EQ(d().text("ProfileName"), "Mira");
    EXPECT_EQ(d().text("MenuUserName"), "Mira");
    GameObject* list = d().find("AvatarList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 8u);
    ASSERT_TRUE(d().clickAt(list->child(4)->transform().worldRect().center()));
    EXPECT_EQ(d().findComponent<Image>("MenuAvatar")->sprite, SpriteRegistry::get("avatar/4"));

    // The back key closes the panel and nothing else.
    d().pressKey(Key::Escape);
    EXPECT_FALSE(active("UserProfile"));
    EXPECT_FALSE(active("ExitPopup"));
    EXPECT_TRUE(d().clickable("PlayButton"));
    d().pressKey(Key::Escape);
    EXPECT_TRUE(active("ExitPopup"));
}

TEST_F(MenuTest, TheSettingsPanelSlidesInAndItsSwitchesTurnSoundAndVibrationOff) {
    openMenu();
    auto* setting = engine().findObjectOfType<Setting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(active("SettingsPanel"));

    ASSERT_TRUE(d().click("SettingsButton"));
    d().runSeconds(1);
    ASSERT_TRUE(active("SettingsPanel"));
    // One second is long enough for the slide to finish, so the panel must rest exactly at its
    // inner position.
    EXPECT_EQ(d().find("SettingsPanel")->transform().localPosition, setting->inPosition);
    EXPECT_TRUE(SoundManager::isSoundOn);
    EXPECT_TRUE(VibrationManager::isVibratOn);

    struct Step {
        const char* toggle;
        bool sound;
        bool vibration;
    };
    // The steps build on each other: sound off, vibration off, sound on, vibration on. Each row
    // gives both flags, so a switch that also moved the other one fails, and the last row leaves
    // both on.
    for (const Step& s : {Step{"SoundToggle", false, true}, Step{"VibrationToggle", false, false},
                          Step{"SoundToggle", true, false}, Step{"VibrationToggle", true, true}}) {
        SCOPED_TRACE(s.toggle);
        ASSERT_TRUE(d().click(s.toggle));
        EXPECT_EQ(SoundManager::isSoundOn, s.sound);
        EXPECT_EQ(VibrationManager::isVibratOn, s.vibration);
    }

    // Half way out, a tap on the button brings it back in from where it is.
    ASSERT_TRUE(d().click("SettingsCloseButton"));
    d().runSeconds(0.1);
    // After a tenth of a second the panel must be strictly between its two positions; at either
    // end the next click would not test a turn in mid-slide.
    const float partWay = d().find("SettingsPanel")->transform().localPosition.x;
    EXPECT_GT(partWay, setting->inPosition.x);
    EXPECT_LT(partWay, setting->outPosition.x);
    // The button has to take a click while the panel is still leaving, so the shade must already
    // have stopped covering the menu by then.
    ASSERT_TRUE(d().click("SettingsButton"));
    d().runSeconds(1);
    EXPECT_EQ(d().find("SettingsPanel")->transform().localPosition, setting->inPosition);

    // While it is in, the menu under it takes no tap: the shade over the
    // menu does, and slides the panel out.
    EXPECT_FALSE(d().clickable("SettingsButton"));
    EXPECT_FALSE(d().clickable("PlayButton"));
    // A point on the shade and beside the panel, so the tap closes the panel without touching one
    // of its controls.
    ASSERT_TRUE(d().clickAt({300, 300}));
    d().runSeconds(1);
    EXPECT_FALSE(active("SettingsPanel"));
    EXPECT_FALSE(active("SettingsShade"));
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(MenuTest, TheSwitchesShowTheStateTheGameIsIn) {
    openMenu();
    SoundManager::setSoundOn(false);
    ASSERT_TRUE(d().loadScene("Menu"));
    ASSERT_TRUE(d().click("SettingsButton"));
    d().runSeconds(1);
    auto* sound = d().findComponent<Toggle>("SoundToggle");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isOn());
    EXPECT_TRUE(d().findComponent<Toggle>("VibrationToggle")->isOn());
}

// Its four panels: MenuPanelsTest.
TEST_F(MenuTest, TheAddChipsPanelOpensOverTheMenuAndItsCloseButtonClosesIt) {
    openMenu();
    ASSERT_TRUE(d().click("AddChipsButton"));
    EXPECT_TRUE(active("AddChipsCanvas"));
    // The panel has to cover the menu, not just appear on it. The same check after closing shows
    // that nothing unseen stays behind and blocks the button.
    EXPECT_FALSE(d().clickable("PlayButton"));
    ASSERT_TRUE(d().click("AddChipsCloseButton"));
    EXPECT_FALSE(active("AddChipsCanvas"));
    EXPECT_TRUE(d().clickable("PlayButton"));
}

}  // namespace
}  // namespace vantor
