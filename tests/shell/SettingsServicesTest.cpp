// The services a player reaches from the menu: the sound and vibration
// switches in the corners and on the settings panel, Share, Rate us and Other
// apps.

#include "engine/AudioOutput.h"
#include "engine/RecordingAudioOutput.h"
#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/StaticRegistry.h"
#include "engine/Toggle.h"
#include "platform/Clipboard.h"
#include "platform/StoreLinks.h"
#include "services/AdManager.h"
#include "services/GamePreferences.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"
#include "tests/shell/ShellFixture.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace vantor {
namespace {

class SettingsServicesTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the driver that engine() and d() dereference.
        ShellFixture::SetUp();
        engine().settings().setInt("isFirstGameLaunch", 1);
        engine().settings().setInt("coins", 10000);
        // Keeps just the last argument of each launch, where the address is expected. The answer
        // is read from browserStarts_ at call time, so one opener serves cases with and without a
        // browser.
        StoreLinks::setOpener([this](const std::vector<std::string>& argv) {
            opened_.push_back(argv.back());
            return browserStarts_;
        });
        openMenu();
        ASSERT_TRUE(d().click("SettingsButton"));
        d().runSeconds(0.5);
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address, so it is replaced before the fixture
        // goes away.
        StoreLinks::setOpener(nullptr);
        ShellFixture::TearDown();
    }

    // An empty result means no message is on screen, which lets a test expect silence by comparing
    // with "".
    std::string toast() { return d().find("Message(Clone)") ? d().text("Message(Clone)/MessageBox/Text") : ""; }
    // One missing step turns the pointer null and the remaining steps pass it on, so a broken path
    // ends in a single non-fatal failure. Callers must still check for null.
    Image* imageUnder(const char* object, std::initializer_list<const char*> path) {
        GameObject* o = d().find(object);
        for (const char* step : path) o = o ? o->findChild(step) : nullptr;
        Image* image = o ? o->getComponent<Image>() : nullptr;
        if (!image) ADD_FAILURE() << "no picture under " << object;
        return image;
    }
    SpritePtr icon(const char* button) {
        Image* image = imageUnder(button, {"Icon"});
        return image ? image->sprite : nullptr;
    }
    // False covers both a hidden mark and a missing one, but the missing one has already failed
    // the test in imageUnder.
    bool offMarkShown(const char* toggle) {
        Image* image = imageUnder(toggle, {"Box", "OffMark"});
        return image && image->visible();
    }

    std::vector<std::string> opened_;
    bool browserStarts_ = true;
};

TEST_F(SettingsServicesTest, TheSwitchesAgreeWhereverTheyAreTurnedAndSilenceTheGame) {
    EXPECT_EQ(icon("SoundButton"), SpriteRegistry::get("icon/sound_on"));
    EXPECT_FALSE(offMarkShown("SoundToggle"));

    // The panel's switch: the corner icon and the off mark follow it.
    ASSERT_TRUE(d().click("SoundToggle"));
    d().step();
    EXPECT_FALSE(SoundManager::isSoundOn);
    EXPECT_TRUE(offMarkShown("SoundToggle")) << "an off switch shows its off picture, not a blank box";
    EXPECT_EQ(icon("SoundButton"), SpriteRegistry::get("icon/sound_off"));
    ASSERT_TRUE(d().click("SettingsCloseButton"));
    d().runSeconds(0.5);
    ASSERT_TRUE(d().click("SoundButton"));
    EXPECT_TRUE(SoundManager::isSoundOn);
    EXPECT_EQ(icon("SoundButton"), SpriteRegistry::get("icon/sound_on"));
    // The second click leaves the sound off again, which the silence check below relies on.
    ASSERT_TRUE(d().click("SoundButton"));
    EXPECT_FALSE(SoundManager::isSoundOn);
    EXPECT_EQ(icon("SoundButton"), SpriteRegistry::get("icon/sound_off"));

    // Off means silent for real: nothing reaches the audio output.
    const auto before = AudioOutput::defaultOutput().plays().size();
    // Played directly on the manager, and compared by count because earlier sounds may already be
    // recorded.
    SoundManager::find()->Play(7);
    EXPECT_EQ(AudioOutput::defaultOutput().plays().size(), before);

    ASSERT_TRUE(d().click("VibrationButton"));
    EXPECT_FALSE(VibrationManager::isVibratOn);
    EXPECT_EQ(icon("VibrationButton"), SpriteRegistry::get("icon/vibrate_off"));
    ASSERT_TRUE(d().click("SettingsButton"));
    d().runSeconds(0.5);
    EXPECT_FALSE(d().findComponent<Toggle>("VibrationToggle")->isOn());
    EXPECT_TRUE(offMarkShown("VibrationToggle"));
}

TEST_F(SettingsServicesTest, TheSwitchesAreKeptAcrossARestartAndShownAlikeEverywhere) {
    struct Case {
        const char* what;
        const char* clicked;  // the control switched, on the panel or in a corner
        bool panel;
    };
    const Case cases[] = {
        {"sound off on the panel", "SoundToggle", true},
        {"vibration off on the panel", "VibrationToggle", true},
        {"sound off in the corner", "SoundButton", false},
        {"vibration off in the corner", "VibrationButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One flag gives both expectations: "SoundToggle" starts with "Sound", so sound must end
        // off and vibration on; "VibrationButton" does not, so the reverse.
        const bool sound = std::string(c.clicked).find("Sound") == 0;
        // The cases share one settings store. Without this the second case would begin with the
        // sound still stored as off by the first, and its expectation of sound on would fail.
        engine().settings().deleteKey(GamePreferences::kSoundOnKey);
        engine().settings().deleteKey(GamePreferences::kVibrationOnKey);
        openMenu();
        if (c.panel) {
            ASSERT_TRUE(d().click("SettingsButton"));
            d().runSeconds(0.5);
        }
        ASSERT_TRUE(d().click(c.clicked)) << d().clickRefusal(c.clicked);
        d().step();

        // A restart: the switches as the process starts, then the menu.
        StaticRegistry::resetAll();
        // Both flags are on again here, so an off state after the menu loads can only have come
        // from the settings.
        EXPECT_TRUE(SoundManager::isSoundOn && VibrationManager::isVibratOn);
        openMenu();
        d().step();
        EXPECT_EQ(SoundManager::isSoundOn, !sound);
        EXPECT_EQ(VibrationManager::isVibratOn, sound);
        EXPECT_EQ(icon("SoundButton"), SpriteRegistry::get(sound ? "icon/sound_off" : "icon/sound_on"));
        EXPECT_EQ(icon("VibrationButton"), SpriteRegistry::get(sound ? "icon/vibrate_on" : "icon/vibrate_off"));
        ASSERT_TRUE(d().click("SettingsButton"));
        d().runSeconds(0.5);
        EXPECT_EQ(d().findComponent<Toggle>("SoundToggle")->isOn(), !sound);
        EXPECT_EQ(d().findComponent<Toggle>("VibrationToggle")->isOn(), sound);
        EXPECT_EQ(offMarkShown("SoundToggle"), sound);
        EXPECT_EQ(offMarkShown("VibrationToggle"), !sound);

        // The table obeys the same stored switches: a sound switched off
        // there plays nothing.
        ASSERT_TRUE(d().loadScene("Game"));
        EXPECT_EQ(SoundManager::isSoundOn, !sound);
        EXPECT_EQ(VibrationManager::isVibratOn, sound);
        SoundManager* table = SoundManager::find();
        ASSERT_NE(table, nullptr);
        const auto before = AudioOutput::defaultOutput().plays().size();
        table->Play(7);
        // The vibration cases must add a sound, which shows that silence in the sound cases comes
        // from the switch.
        EXPECT_EQ(AudioOutput::defaultOutput().plays().size() > before, !sound);
    }
}

TEST_F(SettingsServicesTest, ShareRateUsAndOtherAppsAnswerVisibly) {
    ASSERT_TRUE(d().click("ShareButton"));
    EXPECT_NE(Clipboard::text().find("Download the app now!"), std::string::npos);
    EXPECT_EQ(toast(), "Invitation copied to the clipboard");

    struct Case {
        const char* button;
        bool browserStarts;
        const char* address;  // the start of what the browser is given
    };
    const Case cases[] = {{"RateUsButton", true, "https://play.google.com/store/apps/details?id="},
                          {"OtherAppsButton", true, "https://play.google.com/store/search?q=pub:"},
                          {"RateUsButton", false, "https://play.google.com/store/apps/details?id="},
                          {"OtherAppsButton", false, "https://play.google.com/store/search?q=pub:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.browserStarts ? " with a browser" : " without a browser"));
        d().runSeconds(3.5);  // earlier toasts gone
        opened_.clear();
        browserStarts_ = c.browserStarts;
        ASSERT_TRUE(d().click(c.button));
        // Fatal, since the next line reads the first entry. A refused launch is recorded too, so
        // one is expected either way.
        ASSERT_EQ(opened_.size(), 1u);
        // Searching backwards from position 0 matches only at the start, so the rest of the
        // address may vary.
        EXPECT_EQ(opened_[0].rfind(c.address, 0), 0u) << opened_[0];
        EXPECT_EQ(toast(), c.browserStarts ? "" : AdManager::kNoBrowser);
    }
}

}  // namespace
}  // namespace vantor
