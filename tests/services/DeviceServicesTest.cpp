/*
 * Checks the sound, vibration and sharing services and the settings behind the share text, each on
 * a bare engine with a recording or refusing device in place of the real one. A test adds the
 * component to the engine, calls it as a button would, and reads what reached the device, the log
 * or the screen. The on/off switches, the installed devices and the app settings are static, so
 * tests that change them either restore them or rely on a new engine to do so.
 */
#include "services/ShareApp.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

#include "engine/AudioOutput.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/RecordingAudioOutput.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "platform/Clipboard.h"
#include "platform/RecordingVibrator.h"
#include "platform/ShareSheet.h"
#include "platform/Vibrator.h"
#include "scenes/ServiceObjects.h"
#include "services/AppSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor {
namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The status image is attached and assigned before the object joins the engine, so the
        // manager already has its icon when it starts. The raw pointers stay usable after the move
        // because the engine then owns the object.
        auto object = makeSoundManager();
        statusImage_ = object->addChild(GameObject::create("SoundButton"))->addComponent<Image>();
        object->getComponent<SoundManager>()->statusImage = statusImage_;
        engine_.addRoot(std::move(object));
        sound_ = SoundManager::find();
        Log::addSink(log_);
    }
    void TearDown() override { Log::removeSink(log_); }

    std::vector<std::string> played() const { return AudioOutput::defaultOutput().plays(); }

    Engine engine_;
    Image* statusImage_ = nullptr;
    SoundManager* sound_ = nullptr;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(SoundManagerTest, PlaysEffectsByNumberOnTopOfEachOther) {
    ASSERT_NE(sound_, nullptr);
    EXPECT_EQ(statusImage_->sprite, SpriteRegistry::get("icon/sound_on"));
    sound_->Play(6);
    // The same effect twice in a row must give two entries: a repeat is neither merged with the
    // first nor dropped.
    sound_->Play(6);
    sound_->Play(0);
    EXPECT_EQ(played(), (std::vector<std::string>{"sfx/6", "sfx/6", "sfx/0"}));
    for (const auto& p : AudioOutput::defaultOutput().entries()) EXPECT_EQ(p.volume, 1.0f);
}

TEST_F(SoundManagerTest, SwitchedOffPlaysNothingAndTheIconFollows) {
    // The switch starts on, so the first call turns it off and the second turns it back on. The
    // icon has to change with the flag both times.
    sound_->changeStatus();
    EXPECT_FALSE(SoundManager::isSoundOn);
    EXPECT_EQ(statusImage_->sprite, SpriteRegistry::get("icon/sound_off"));
    for (int i = 0; i < 8; ++i) sound_->Play(i);
    EXPECT_TRUE(played().empty());

    sound_->changeStatus();
    EXPECT_TRUE(SoundManager::isSoundOn);
    EXPECT_EQ(statusImage_->sprite, SpriteRegistry::get("icon/sound_on"));
    sound_->Play(2);
    EXPECT_EQ(played(), std::vector<std::string>{"sfx/2"});
}

TEST_F(SoundManagerTest, NumberOutsideTheEffectsIsLoggedAndSilent) {
    // One number below the range and two above it. The log is cleared on each pass so that a
    // message from an earlier number cannot satisfy the check.
    for (int index : {-1, 9, 100}) {
        SCOPED_TRACE(index);
        log_->clear();
        sound_->Play(index);
        EXPECT_TRUE(log_->contains(LogLevel::Error, "SoundManager: no sound " + std::to_string(index)));
    }
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundManagerTest, EveryStartBeginsWithSoundOn) {
    sound_->changeStatus();
    // Constructing an engine is enough to turn the static switch back on, even while the fixture's
    // own engine still exists. A mute therefore does not carry over into the next start.
    Engine next;
    EXPECT_TRUE(SoundManager::isSoundOn);
}

// Stands for a device whose vibrator call fails. Its exception text must turn up in the log and
// must not reach the caller.
class ThrowingVibrator final : public Vibrator {
public:
    void vibrate(int) override { throw std::runtime_error("no vibrator service"); }
};

TEST(VibrationManagerTest, ButtonTogglesAndTheIconFollows) {
    Engine engine;
    auto object = GameObject::create("Settings");
    auto* manager = object->addComponent<VibrationManager>();
    // The order is fixed by use: index 0 is the picture for off, index 1 the one for on.
    manager->VibSprite = {SpriteRegistry::get("icon/vibrate_off"), SpriteRegistry::get("icon/vibrate_on")};
    GameObject* icon = object->addChild(GameObject::create("VibIcon"));
    auto* image = icon->addComponent<Image>();
    manager->VibIcon = icon;
    engine.addRoot(std::move(object));

    manager->OnCliclVibrate();
    EXPECT_FALSE(VibrationManager::isVibratOn);
    EXPECT_EQ(image->sprite, manager->VibSprite[0]);
    manager->OnCliclVibrate();
    EXPECT_TRUE(VibrationManager::isVibratOn);
    EXPECT_EQ(image->sprite, manager->VibSprite[1]);
}

TEST(VibrationManagerTest, VibratesOnlyWhileOnAndSurvivesAFailingVibrator) {
    Engine engine;
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);

    VibrationManager::vibrate(40);
    VibrationManager::isVibratOn = false;
    // With the switch off, the 500 must not reach the vibrator, so the recording holds just the 40
    // from before.
    VibrationManager::vibrate(500);
    EXPECT_EQ(Vibrator::defaultVibrator().durations(), std::vector<int>{40});
    EXPECT_TRUE(log->contains("Vibrate 40 ms"));

    VibrationManager::isVibratOn = true;
    Vibrator::install(std::make_shared<ThrowingVibrator>());
    VibrationManager::vibrate(40);
    // The throwing vibrator and the sink are taken out before the last check, so they are gone
    // even if it fails. The log stays readable because the test holds its own pointer to it.
    Vibrator::install(nullptr);
    Log::removeSink(log);
    EXPECT_TRUE(log->contains(LogLevel::Error, "Exception in vibrate no vibrator service"));
}

class RefusingShareSheet final : public ShareSheet {
public:
    // A return of false tells the caller that the text was not shared.
    bool share(const std::string&, const std::string&) override { return false; }
};

class ShareAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerMessageTemplate();
        // Maker and store address are set before the component is created, because its subject and
        // body are made from them.
        AppSettings::publisherName = "Tessera Studio";
        AppSettings::storeUrl = "https://store.example/vantor";
        auto object = GameObject::create("ShareButton");
        share_ = object->addComponent<ShareApp>();
        engine_.addRoot(std::move(object));
    }

    GameObject* toast() const { return engine_.find("Message(Clone)"); }

    Engine engine_;
    ShareApp* share_ = nullptr;
};

TEST_F(ShareAppTest, InvitationGoesToTheClipboardWithANotice) {
    EXPECT_EQ(share_->subject, "Vantor by Tessera Studio");
    const std::string& body = share_->body;
    const std::string url = "https://store.example/vantor";
    ASSERT_GE(body.size(), url.size());
    // The address has to be the very end of the body, and the character before it a line break, so
    // that it stands on a line of its own.
    EXPECT_EQ(body.substr(body.size() - url.size()), url);
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 3);
    EXPECT_EQ(body[body.size() - url.size() - 1], '\n');
    EXPECT_NE(body.find("Download the app now!\n"), std::string::npos);

    share_->shareText();
    // The clipboard gets one text: the subject, a line break, then the body.
    EXPECT_EQ(Clipboard::text(), share_->subject + "\n" + body);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->child(0)->getComponentInChildren<Text>(true)->text, "Invitation copied to the clipboard");
    // Positions grow downwards, so a larger y lies lower on the screen.
    EXPECT_GT(toast()->child(0)->transform().position().y, 360) << "the notice is at the bottom";
}

TEST_F(ShareAppTest, AShareThatDoesNotGoThroughSaysSo) {
    // A share sheet that refuses, and the desktop's when the real clipboard
    // does not take the text.
    for (const bool clipboard : {false, true}) {
        SCOPED_TRACE(clipboard ? "clipboard refuses" : "share sheet refuses");
        std::shared_ptr<ShareSheet> previous;
        if (clipboard)
            Clipboard::setHook([](const std::string&) { return false; });
        else
            previous = ShareSheet::install(std::make_shared<RefusingShareSheet>());
        share_->shareText();
        // The hook or the former sheet is put back before the assertions, since a failed ASSERT
        // returns at once and would leave the refusing one installed for later tests.
        if (clipboard)
            Clipboard::setHook({});
        else
            ShareSheet::install(previous);
        ASSERT_NE(toast(), nullptr);
        EXPECT_EQ(toast()->child(0)->getComponentInChildren<Text>(true)->text, ShareApp::kShareFailed);
        // The old toast is destroyed and a frame run, so that the second pass cannot find the
        // first pass's message and succeed on it.
        engine_.destroy(toast());
        engine_.frame(0.02f);
    }
}

TEST(AppSettingsTest, StoreAddressAndMakerComeFromTheEnvironmentWhenSet) {
    ::setenv("VANTOR_STORE_URL", "https://elsewhere.example/app", 1);
    ::setenv("VANTOR_PUBLISHER", "Other Maker", 1);
    // The settings are static values that follow the environment on a reload. The second reload,
    // after the variables are removed, checks the default and also restores it for the tests that
    // come after.
    AppSettings::reload();
    EXPECT_EQ(AppSettings::storeUrl, "https://elsewhere.example/app");
    EXPECT_EQ(ShareApp::defaultSubject(), "Vantor by Other Maker");
    ::unsetenv("VANTOR_STORE_URL");
    ::unsetenv("VANTOR_PUBLISHER");
    AppSettings::reload();
    EXPECT_EQ(AppSettings::publisherName, "Vantor Games");
}

}  // namespace
}  // namespace vantor
