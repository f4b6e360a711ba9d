// The animation speed and the sound volume: what a stored value gives, how
// the speed paces the match's timings, and that the volume reaches the sound.

#include "services/GamePreferences.h"

#include "engine/AudioClip.h"
#include "engine/AudioOutput.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/RecordingAudioOutput.h"
#include "engine/SettingsStore.h"
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace vantor {
namespace {

// Provides a fresh engine, whose settings store holds the preferences, and a log in which the
// warnings can be found.
class GamePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::addSink(log_); }
    void TearDown() override { Log::removeSink(log_); }

    Engine engine_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(GamePreferencesTest, StoredValuesOutOfRangeAreLoggedAndGiveTheDefaults) {
    struct Case {
        const char* what;
        const char* key;
        // The type held here decides how the value is stored. An empty text means that nothing is
        // stored at all.
        SettingsStore::Value stored;
        int expected;  // speed as its number, or the volume
        bool logged;
    };
    // A bad value is replaced by the default, not moved to the nearest limit: speed 3 gives 0
    // rather than 2, and volume -5 gives 100 rather than 0. A missing value gives the same
    // defaults but without a warning.
    const Case cases[] = {
        {"nothing stored: normal", GamePreferences::kAnimationSpeedKey, std::string(), 0, false},
        {"fast", GamePreferences::kAnimationSpeedKey, 1, 1, false},
        {"instant", GamePreferences::kAnimationSpeedKey, 2, 2, false},
        {"a speed past the last", GamePreferences::kAnimationSpeedKey, 3, 0, true},
        {"a negative speed", GamePreferences::kAnimationSpeedKey, -1, 0, true},
        {"a speed as a word", GamePreferences::kAnimationSpeedKey, std::string("turbo"), 0, true},
        {"nothing stored: full volume", GamePreferences::kSoundVolumeKey, std::string(), 100, false},
        {"silent", GamePreferences::kSoundVolumeKey, 0, 0, false},
        {"a volume over 100", GamePreferences::kSoundVolumeKey, 250, 100, true},
        {"a negative volume", GamePreferences::kSoundVolumeKey, -5, 100, true},
        {"a volume as a real", GamePreferences::kSoundVolumeKey, 0.5f, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore& store = engine_.settings();
        // Removes the previous case's value, which would otherwise still be there when a case
        // stores nothing.
        store.deleteAll();
        log_->clear();
        // At most one of the three branches writes, because the variant holds a single type. This
        // lets a case store a value of the wrong type under a key that expects a whole number.
        if (const auto* i = std::get_if<std::int32_t>(&c.stored)) store.setInt(c.key, *i);
        if (const auto* f = std::get_if<float>(&c.stored)) store.setFloat(c.key, *f);
        if (const auto* t = std::get_if<std::string>(&c.stored); t && !t->empty()) store.setString(c.key, *t);
        // Compared as a string, since comparing the two character pointers would compare addresses
        // and not text.
        const int got = std::string(c.key) == GamePreferences::kAnimationSpeedKey
                            ? static_cast<int>(GamePreferences::animationSpeed())
                            : GamePreferences::soundVolume();
        EXPECT_EQ(got, c.expected);
        // The warning has to name the key, so the log tells which setting was bad.
        EXPECT_EQ(log_->contains(LogLevel::Warning, c.key), c.logged);
    }
}

TEST_F(GamePreferencesTest, NormalKeepsTheTimingsExactlyAndTheOthersShortenThem) {
    for (float seconds : {0.09f, 0.25f, 1.0f, 1.5f, 2.0f}) {
        GamePreferences::setAnimationSpeed(AnimationSpeed::Normal);
        // Compared exactly, because normal speed must hand the time back unchanged. Fast divides
        // by three, so 1.5 seconds become 0.5, and there rounding is allowed for.
        EXPECT_EQ(GamePreferences::paced(seconds), seconds);
        GamePreferences::setAnimationSpeed(AnimationSpeed::Fast);
        EXPECT_FLOAT_EQ(GamePreferences::paced(seconds), seconds / 3);
        GamePreferences::setAnimationSpeed(AnimationSpeed::Instant);
        EXPECT_EQ(GamePreferences::paced(seconds), 0.0f);
    }
    // Names are matched without regard to case; an unknown name gives no value instead of a
    // default.
    EXPECT_EQ(GamePreferences::speedNamed("FAST"), AnimationSpeed::Fast);
    EXPECT_EQ(GamePreferences::speedNamed("quick"), std::nullopt);
}

TEST_F(GamePreferencesTest, TheSoundEffectsPlayAtTheStoredVolume) {
    auto object = GameObject::create("SoundManager");
    object->addComponent<AudioSource>();
    auto* sounds = object->addComponent<SoundManager>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "play";
    // A single clip makes 0 a valid sound number here.
    sounds->soundFiles = {clip};
    engine_.addRoot(std::move(object));

    RecordingAudioOutput& out = AudioOutput::defaultOutput();
    for (int percent : {100, 40, 0}) {
        GamePreferences::setSoundVolume(percent);
        // Emptied each round so that exactly one entry is expected, the one played at this volume.
        out.clear();
        sounds->Play(0);
        // Volume 0 still plays the effect, with a loudness of zero; it is not skipped. At 40
        // percent the recorded volume is 0.4.
        ASSERT_EQ(out.entries().size(), 1u);
        EXPECT_FLOAT_EQ(out.entries().back().volume, static_cast<float>(percent) / 100.0f);
    }
}

}  // namespace
}  // namespace vantor
