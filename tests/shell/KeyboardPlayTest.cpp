// The game without a mouse: a whole round from the menu to the score card and
// back with key presses alone, the cards the keyboard may pick at the table,
// and what one press of the back key closes on every screen.

#include "cards/Card.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Panel.h"
#include "engine/Selectable.h"
#include "engine/Slider.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "match/GameRecord.h"
#include "platform/DailyRewardCalendar.h"
#include "rules/PlayRules.h"
#include "platform/InterstitialAd.h"
#include "services/AdManager.h"
#include "services/GamePreferences.h"
#include "shell/PreferencesPanel.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vantor {
namespace {

// Every test here runs on this day. It has to match the date string SetUp stores, otherwise
// today's reward would count as unclaimed and its window could open over the menu in the middle of
// a test.
constexpr DateTime kMarch5{2025, 3, 5, 10, 0, 0};

class KeyboardPlayTest : public shelltest::ShellFixture {
protected:
    // The base fixture goes first because the settings are reached through engine(). The stored
    // date and the clock must both be in place before a test opens the menu.
    void SetUp() override {
        ShellFixture::SetUp();
        // Today's calendar reward is taken, so its window does not come up by itself.
        engine().settings().setString(DailyRewardCalendar::kLastDateKey, "2025-03-05");
        WallClock::set(kMarch5);
    }
    // The listener and the clock are static and would outlive the test. The round test's listener
    // captures local counters by reference, so it has to be dropped here, which also happens when
    // a failed ASSERT has left the test early.
    void TearDown() override {
        GameRecord::setListener(nullptr);
        WallClock::clear();
        ShellFixture::TearDown();
    }

    // Compares the objects themselves, not their names, so among several objects with one name
    // only the one that find() returns counts. Gives false when nothing has the focus or the name
    // is not found.
    bool focusedIs(const std::string& name) {
        GameObject* o = d().find(name);
        Selectable* s = EventSystem::selected();
        return o && s && &s->gameObject() == o;
    }

    // Tab until the named control has the focus, as a person looking at the
    // ring would.
    bool focusOn(const std::string& name) {
        // Looks before it presses, so a control that already has the focus costs no Tab. The limit
        // of 40 is more than two laps of the menu's fifteen controls and ends the search for a
        // name that never gets the focus.
        for (int i = 0; i < 40; ++i) {
            if (focusedIs(name)) return true;
            d().pressKey(Key::Tab);
        }
        // The loop checks before each Tab, so where the fortieth one landed is still to be looked
        // at.
        return focusedIs(name);
    }

    // True means only that the control had the focus and Enter was sent. Whether the control did
    // anything is for the caller to check, by the scene or the panel that should follow.
    bool pressWithKeys(const std::string& name) {
        if (!focusOn(name)) return false;
        d().pressKey(Key::Enter);
        return true;
    }

    // The person's card numbers whose slots the keyboard focus may move to.
    std::set<int> cardsTheFocusMovesOver(GameController& gc) {
        // Each focus candidate is compared with the objects of slots 1 to 15, so buttons and other
        // controls match no slot and drop out. The result is a set: it tells which cards can be
        // reached, not in what order.
        std::set<int> numbers;
        for (Selectable* s : EventSystem::focusCandidates(engine()))
            for (int n = 1; n <= 15; ++n)
                if (&s->gameObject() == gc.getPlayerSelectedCardObject(n)) numbers.insert(n);
        return numbers;
    }

    // What the rules allow the person to play now, asked of rules/ directly.
    std::set<int> legalCards(GameController& gc) {
        rules::HeldCards held;
        for (int n = 1; n <= 15; ++n) {
            GameObject* slot = gc.getPlayerSelectedCardObject(n);
            Card* card = slot && !slot->pendingDestroy() ? slot->getComponent<Card>() : nullptr;
            if (card) held.add(n, card->cardValue, card->isFaceUp);
        }
        int led = 0;
        if (gc.playerOnePlayed && gc.handOne)
            if (Card* c = gc.handOne->getComponent<Card>()) led = c->cardValue.suite;
        const std::vector<int> legal = held.legal(led);
        return std::set<int>(legal.begin(), legal.end());
    }

    // Relies on the digit keys having consecutive values. The remainder keeps the result among the
    // ten of them: 3 gives Digit3, 10 gives Digit0 and 12 gives Digit2.
    static constexpr Key digit(int n) { return static_cast<Key>(static_cast<int>(Key::Digit0) + n % 10); }
};

TEST_F(KeyboardPlayTest, AWholeRoundFromTheMenuToTheScoreCardAndBackWithKeysAlone) {
    int plays = 0;
    int tricks = 0;
    // Counts from the game's own record, independently of the loop below. Only plays by player 2,
    // the person, are counted, and an event without one of these fields falls back to the default
    // and is passed over.
    GameRecord::setListener([&](const nlohmann::json& e) {
        if (e.value("event", "") == "play" && e.value("player", 0) == 2) ++plays;
        if (e.value("event", "") == "trick") ++tricks;
    });
    openMenu();
    ASSERT_TRUE(pressWithKeys("TableButton"));
    ASSERT_TRUE(arriveAt("CustomeTable"));
    ASSERT_TRUE(pressWithKeys("PlayComputerButton"));
    ASSERT_TRUE(d().runUntil([&] { return scene() == "Game"; }, 10));

    // The fixed seed makes the picks repeat from run to run, so a failing round can be played
    // again.
    std::mt19937 random(7);
    int trumpChoices = 0;
    int turns = 0;
    // A round that stalls while frames go by leaves the loop after 600 unscaled seconds and then
    // fails at the Scorecard check instead of running on for ever.
    const double end = engine().time().unscaledTime() + 600;
    while (scene() == "Game" && engine().time().unscaledTime() < end) {
        // Looked up anew on every pass, because a key press or a frame may have changed the scene
        // and taken the old objects with it.
        auto* gc = engine().findObjectOfType<GameController>();
        auto* trump = engine().findObjectOfType<TrumpSelectionManager>();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(trump, nullptr);
        if (trump->isPlayerTrumpSelector && d().clickable("Suit1")) {
            // 1 to 4 choose the suit, A the automatic choice.
            const Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::A};
            // The counter lives outside the loop, so successive choices take 1, 2, 3, 4 and A in
            // turn and the sixth starts at 1 again.
            d().pressKey(keys[trumpChoices++ % 5]);
            continue;
        }
        const std::set<int> pickable = cardsTheFocusMovesOver(*gc);
        // It can be the person's turn while no card may be picked yet; the loop then falls through
        // to step() and waits. A non-empty set also gives the distribution below a valid range.
        if (gc->whoseTurn == 2 && !pickable.empty()) {
            SCOPED_TRACE(turns);
            // Equality works both ways: it fails on an illegal card the focus can reach and on a
            // legal card it cannot.
            EXPECT_EQ(pickable, legalCards(*gc));
            // A digit puts the focus on that card in reading order; Return plays it.
            std::uniform_int_distribution<int> pick(1, static_cast<int>(pickable.size()));
            const int k = pick(random);
            d().pressKey(digit(k));
            ASSERT_NE(EventSystem::selected(), nullptr);
            // Taken between the two keys, so the count has to rise by exactly one from Enter. A
            // digit that played the card by itself would already be included here.
            const int before = plays;
            d().pressKey(Key::Enter);
            EXPECT_EQ(plays, before + 1);
            ++turns;
            continue;
        }
        // While it is the computer's turn the keyboard must not be able to reach any of the
        // person's cards.
        if (gc->whoseTurn != 2) {
            EXPECT_TRUE(pickable.empty());
        }
        d().step();
    }
    ASSERT_EQ(scene(), "Scorecard");
    EXPECT_EQ(tricks, 15);
    EXPECT_GE(plays, 7);
    // Each play recorded for the person came from a turn made with keys in the loop, so the game
    // played no card on the person's behalf.
    EXPECT_EQ(plays, turns);

    // The advert shown on leaving the table takes the back key; the score
    // card stays under it.
    ASSERT_TRUE(d().runUntil([&] { return d().clickable("AdCloseButton"); }, 2));
    d().pressKey(Key::Escape);
    d().step();
    EXPECT_EQ(d().find("AdCloseButton"), nullptr);
    EXPECT_EQ(scene(), "Scorecard");
    ASSERT_TRUE(pressWithKeys("MenuButton"));
    ASSERT_TRUE(arriveAt("Menu"));
    EXPECT_TRUE(d().clickable("PlayButton"));
}

TEST_F(KeyboardPlayTest, TabMovesInReadingOrderAndWrapsAndShiftTabGoesBack) {
    openMenu();
    std::vector<std::string> order;
    for (Selectable* s : EventSystem::focusCandidates(engine())) order.push_back(s->gameObject().name());
    // The top row first (profile, add coins), the play buttons top to bottom,
    // the bottom row left to right, with the vibration and sound switches
    // at its two ends.
    const std::vector<std::string> expected = {"ProfileButton",   "AddChipsButton",  "GiftButton",  "PlayButton",
                                               "ThemesButton",    "MultiplayerButton", "WheelMenuButton",
                                               "TableButton",     "TrophiesButton",  "VibrationButton",
                                               "HowToPlayButton", "AboutButton",     "MoreGamesButton",
                                               "SettingsButton",  "SoundButton"};
    EXPECT_EQ(order, expected);

    d().pressKey(Key::Tab);
    EXPECT_TRUE(focusedIs("ProfileButton"));
    // Shift+Tab on the first control wraps to the last of the list above, and the Tab after it
    // wraps forward to the first again.
    d().pressKey(Key::Tab, kModShift);
    EXPECT_TRUE(focusedIs("SoundButton"));
    d().pressKey(Key::Tab);
    EXPECT_TRUE(focusedIs("ProfileButton"));
    d().pressKey(Key::Right);
    EXPECT_TRUE(focusedIs("AddChipsButton"));
    d().pressKey(Key::Left);
    EXPECT_TRUE(focusedIs("ProfileButton"));

    // A panel on top keeps the focus among its own controls.
    ASSERT_TRUE(pressWithKeys("ProfileButton"));
    ASSERT_TRUE(active("UserProfile"));
    const auto inPanel = EventSystem::focusCandidates(engine());
    // Without this check an empty list would let the loop below pass without having looked at
    // anything.
    ASSERT_FALSE(inPanel.empty());
    for (Selectable* s : inPanel) {
        // Walks from the control up through its parents. It belongs to the panel if UserProfile is
        // anywhere on that path, however deep the control sits.
        bool under = false;
        for (GameObject* o = &s->gameObject(); o; o = o->parent())
            if (o == d().find("UserProfile")) under = true;
        EXPECT_TRUE(under) << s->gameObject().name();
    }
    // A click takes the ring away.
    d().pressKey(Key::Tab);
    // Something must have the focus before the click, or the null afterwards would prove nothing.
    ASSERT_NE(EventSystem::selected(), nullptr);
    ASSERT_TRUE(d().click("ProfileBackButton"));
    EXPECT_EQ(EventSystem::selected(), nullptr);
}

// What the screen shows that one back-key press might change: the scene,
// every open layer, the game's clock.
struct Layers {
    std::string scene;
    // Sorted by name before comparing, so the order in which the engine finds the panels makes no
    // difference.
    std::vector<std::string> open;
    float timeScale = 1;
    bool operator==(const Layers&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// Layers. A failed comparison then prints both states in readable form.
void PrintTo(const Layers& l, std::ostream* os) {
    *os << l.scene << " [";
    for (const auto& o : l.open) *os << o << ' ';
    *os << "] x" << l.timeScale;
}

TEST_F(KeyboardPlayTest, OneBackKeyPressClosesTheTopmostLayerAndNothingElse) {
    struct Case {
        const char* name;
        const char* scene;                     // where the case starts
        std::function<void(HeadlessDriver&)> open;  // opens the layer the key should close
        const char* layer;                     // the object of the layer opened
    };
    // Names are captured by value because the returned function runs long after this parameter is
    // gone. An ASSERT in there leaves only the inner function; the test itself is stopped by the
    // check that the layer is open.
    auto clicks = [](std::vector<const char*> names) {
        return [names](HeadlessDriver& t) {
            for (const char* n : names) {
                ASSERT_TRUE(t.click(n)) << n << ": " << t.clickRefusal(n);
                t.runSeconds(0.5);
            }
        };
    };
    auto backKey = [](HeadlessDriver& t) { t.pressKey(Key::Escape); };
    auto advert = [](HeadlessDriver& t) {
        // The advert can only be shown once it has loaded, and the manager and its interstitial
        // may not exist in the first frames, hence the null checks.
        ASSERT_TRUE(t.runUntil([] { return AdManager::instance && AdManager::instance->interstitial &&
                                                AdManager::instance->interstitial->isLoaded(); }, 2));
        AdManager::instance->ShowInterstialAd();
        t.step();
    };
    const Case cases[] = {
        {"exit dialog", "Menu", backKey, "ExitPopup"},
        {"profile", "Menu", clicks({"ProfileButton"}), "UserProfile"},
        {"settings", "Menu", clicks({"SettingsButton"}), "SettingsPanel"},
        {"free coins", "Menu", clicks({"AddChipsButton"}), "AddChipsCanvas"},
        {"wheel", "Menu", clicks({"WheelMenuButton"}), "SpinnerCanvas"},
        {"achievements", "Menu", clicks({"TrophiesButton"}), "AchievementBoard"},
        {"quests", "Menu", clicks({"AddChipsButton", "DailyQuestButton"}), "DailyQuestPanel"},
        {"calendar", "Menu", clicks({"GiftButton"}), "DailyRewardWindow"},
        {"themes", "Menu", clicks({"ThemesButton"}), "ThemeScreen"},
        {"advert over the menu", "Menu", advert, "AdScreen"},
        {"quit dialog at the table", "Game", backKey, "QuitCanvas"},
        {"round history", "Scorecard", clicks({"HistoryButton"}), "ScoreHistory"},
        {"quit dialog on two devices", "MultiplayerGame", backKey, "QuitCanvas"},
    };
    auto layers = [&] {
        Layers l;
        l.scene = scene();
        for (Panel* p : engine().findObjectsOfType<Panel>())
            if (p->isOpen()) l.open.push_back(p->gameObject().name());
        std::sort(l.open.begin(), l.open.end());
        l.timeScale = engine().time().timeScale();
        return l;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMenu();
        if (std::string(c.scene) != "Menu") {
            // Set after openMenu(), because entering the menu puts the trump caller back to -1.
            GameController::TrumpCaller = 1;
            ASSERT_TRUE(d().loadScene(c.scene));
        }
        d().runSeconds(0.5);
        // The advert that comes up over a score card is a case of its own.
        if (d().clickable("AdCloseButton")) {
            ASSERT_TRUE(d().click("AdCloseButton"));
        }
        d().step();
        // Taken after the start has settled and a waiting advert is closed, since this is exactly
        // the state the back key has to restore.
        const Layers before = layers();
        c.open(d());
        Layers opened = layers();
        ASSERT_NE(std::find(opened.open.begin(), opened.open.end(), c.layer), opened.open.end()) << c.layer;
        // The layer must be the topmost one, not merely open, or the key press below would be
        // tested against some other panel.
        ASSERT_EQ(EventSystem::topmostPanel(engine())->gameObject().name(), c.layer);

        d().pressKey(Key::Escape);
        d().runSeconds(0.5);  // a panel that slides away has gone
        // A press that closed two layers, opened the exit dialog, changed the scene or left the
        // clock at another speed fails here.
        EXPECT_EQ(layers(), before);
    }
}

TEST_F(KeyboardPlayTest, WithNothingOpenTheBackKeyLeavesTheSlidesAndTheScoreCardForTheMenu) {
    for (const char* start : {"SlideShow", "Scorecard", "CustomeTable"}) {
        SCOPED_TRACE(start);
        openMenu();
        ASSERT_TRUE(d().loadScene(start));
        d().runSeconds(0.5);
        d().pressKey(Key::Escape);
        EXPECT_TRUE(arriveAt("Menu"));
        // The press that leaves the scene must not also reach the menu, where the same key opens
        // the exit dialog.
        EXPECT_FALSE(active("ExitPopup"));
    }
}

TEST_F(KeyboardPlayTest, TheQuitDialogMentionsTheBetOnlyWhereOneIsAtStake) {
    struct Case {
        const char* scene;
        const char* question;
    };
    for (const Case& c : {Case{"Game", "Leave the game?\nThe bet of this round is lost."},
                          Case{"MultiplayerGame", "Leave the game?"}}) {
        SCOPED_TRACE(c.scene);
        openMenu();
        GameController::TrumpCaller = 1;
        ASSERT_TRUE(d().loadScene(c.scene));
        d().pressKey(Key::Escape);
        ASSERT_TRUE(active("QuitCanvas"));
        // The whole text is compared, so on two devices the question must end before any mention
        // of a bet.
        EXPECT_EQ(d().text("WindowManager/QuitCanvas/DialogBox/Question"), c.question);
        // Escape on the dialog is "No".
        d().pressKey(Key::Escape);
        EXPECT_FALSE(active("QuitCanvas"));
        // Closing the dialog has to leave the clock at normal speed, or the round would go on
        // slowed or stopped.
        EXPECT_EQ(engine().time().timeScale(), 1.0f);
        EXPECT_EQ(scene(), c.scene);
    }
}

TEST_F(KeyboardPlayTest, TheSlidesPageWithTheArrowsAndTheWheelSpinsWithSpace) {
    openMenu();
    ASSERT_TRUE(pressWithKeys("HowToPlayButton"));
    ASSERT_TRUE(arriveAt("SlideShow"));
    // This label tells which slide is up: it reads "Menu" on the first one, where going back
    // leaves the slides, and "Previous" after it.
    EXPECT_EQ(d().text("Canvas/PreviousButton/Label"), "Menu");
    d().pressKey(Key::Right);
    EXPECT_EQ(d().text("Canvas/PreviousButton/Label"), "Previous");
    d().pressKey(Key::Left);
    EXPECT_EQ(d().text("Canvas/PreviousButton/Label"), "Menu");
    d().pressKey(Key::Left);  // past the first slide: the menu
    ASSERT_TRUE(arriveAt("Menu"));

    ASSERT_TRUE(pressWithKeys("WheelMenuButton"));
    ASSERT_TRUE(active("SpinnerCanvas"));
    auto* spin = d().findComponent<Selectable>("SpinButton");
    ASSERT_NE(spin, nullptr);
    // Checked before the key press so that the switch to false below can only come from Space.
    ASSERT_TRUE(spin->interactable);
    d().pressKey(Key::Space);
    EXPECT_FALSE(spin->interactable);  // spinning
}

TEST_F(KeyboardPlayTest, TheSettingsPanelsSpeedAndVolumeTakeKeysAndAreStored) {
    openMenu();
    ASSERT_TRUE(pressWithKeys("SettingsButton"));
    d().runSeconds(0.5);
    ASSERT_TRUE(pressWithKeys("InstantSpeedButton"));
    EXPECT_EQ(GamePreferences::animationSpeed(), AnimationSpeed::Instant);
    ASSERT_TRUE(focusOn("VolumeSlider"));
    d().pressKey(Key::Left);
    d().pressKey(Key::Left);
    EXPECT_EQ(GamePreferences::soundVolume(), 90);
    EXPECT_EQ(d().text("VolumeValue"), "90%");
    // Kept in the store: the next menu shows them.
    openMenu();
    ASSERT_TRUE(pressWithKeys("SettingsButton"));
    d().runSeconds(0.5);
    auto* slider = d().findComponent<Slider>("VolumeSlider");
    ASSERT_NE(slider, nullptr);
    // The slider counts in steps, not in percent, so the stored 90 is divided by the step size.
    EXPECT_EQ(slider->value(), 90 / PreferencesPanel::kVolumeStep);
    // Reads the raw number in the store, which pins the value saved for Instant. Renumbering the
    // speeds would change what settings already saved mean.
    EXPECT_EQ(engine().settings().getInt(GamePreferences::kAnimationSpeedKey), 2);
}

}  // namespace
}  // namespace vantor
