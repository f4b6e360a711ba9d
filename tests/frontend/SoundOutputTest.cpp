#include "frontend/audio/SdlAudioOutput.h"

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "frontend/audio/SoundSynth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vantor {
namespace {

std::shared_ptr<AudioClip> clipOf(std::vector<float> samples, int rate = SoundSynth::kSampleRate) {
    auto clip = AudioClip::named("test");
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> effect(int index) {
    auto clip = AudioClip::named(SoundSynth::clipName(index));
    clip->samples = SoundSynth::generate(index);
    return clip;
}

class SoundOutputTest : public ::testing::Test {
protected:
    // SDL reads the driver when its audio starts, so it is set before every open.
    void useDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

    void SetUp() override {
        useDriver("dummy");
        Log::addSink(log_);
    }
    void TearDown() override {
        output_.close();
        Log::removeSink(log_);
    }

    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
    SdlAudioOutput output_;
};

TEST_F(SoundOutputTest, PlaysSeveralEffectsAtOnceOnTheDummyDevice) {
    ASSERT_TRUE(output_.open()) << SDL_GetError();
    EXPECT_TRUE(output_.open());  // opening again keeps the device
    // The three long cues last about a second, far longer than this test.
    const auto won = effect(2), lost = effect(3), drawn = effect(4);
    output_.play(*won, 1.0f);
    output_.play(*lost, 0.5f);
    output_.play(*drawn, 1.0f);
    EXPECT_EQ(output_.playingCount(), 3);

    // Everything else only must not fail: every effect, odd volumes, a clip
    // with no samples (the headless stand-in) and more sounds than channels.
    for (int i = 0; i < SoundSynth::kEffectCount; ++i) output_.play(*effect(i), 1.0f);
    output_.play(*won, -3.0f);
    output_.play(*won, 7.0f);
    const auto silent = AudioClip::named("sfx/silent");
    output_.play(*silent, 1.0f);
    EXPECT_EQ(output_.chunkFor(*silent), nullptr);
    for (int i = 0; i < 2 * SdlAudioOutput::kMixChannels; ++i) output_.play(*won, 1.0f);
    EXPECT_EQ(output_.playingCount(), SdlAudioOutput::kMixChannels);
    EXPECT_EQ(log_->count(LogLevel::Warning, "Sound:"), 0u);

    output_.close();
    EXPECT_FALSE(output_.isOpen());
    EXPECT_EQ(output_.playingCount(), 0);
    output_.play(*won, 1.0f);  // closed: quietly nothing
    EXPECT_EQ(output_.chunkFor(*won), nullptr);
}

TEST_F(SoundOutputTest, ConvertsEachClipOnceIntoTheDeviceFormat) {
    ASSERT_TRUE(output_.open()) << SDL_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
    ASSERT_EQ(freq, 44100);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);

    auto firstFrame = [](const Mix_Chunk* chunk) {
        std::int16_t frame[2];
        std::memcpy(frame, chunk->abuf, sizeof frame);
        return std::vector<int>{frame[0], frame[1]};
    };

    const auto clip = clipOf(std::vector<float>(441, 0.5f));
    Mix_Chunk* chunk = output_.chunkFor(*clip);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->alen, 441u * 2 * sizeof(std::int16_t));  // mono becomes stereo
    EXPECT_NEAR(firstFrame(chunk)[0], 16384, 2);
    EXPECT_NEAR(firstFrame(chunk)[1], 16384, 2);
    EXPECT_EQ(output_.chunkFor(*clip), chunk);  // kept, not converted again

    // Made again with other samples: the old conversion must not be reused.
    clip->samples = std::vector<float>(441, -0.25f);
    Mix_Chunk* again = output_.chunkFor(*clip);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(firstFrame(again)[0], -8192, 2);

    // A clip at half the device's rate lasts as long: twice the frames.
    const auto halfRate = clipOf(std::vector<float>(441, 0.5f), 22050);
    Mix_Chunk* resampled = output_.chunkFor(*halfRate);
    ASSERT_NE(resampled, nullptr);
    EXPECT_NEAR(double(resampled->alen) / 4, 882, 8);
}

TEST_F(SoundOutputTest, WithoutADeviceWarnsOnceAndStaysSilent) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio already started in this process";
    useDriver("no-such-driver");
    EXPECT_FALSE(output_.open());
    EXPECT_FALSE(output_.isOpen());
    EXPECT_EQ(log_->count(LogLevel::Warning, "Sound: no audio device, playing without sound"), 1u);

    const auto won = effect(2);
    output_.play(*won, 1.0f);
    EXPECT_EQ(output_.chunkFor(*won), nullptr);
    EXPECT_EQ(output_.playingCount(), 0);
    EXPECT_EQ(log_->entries().size(), 1u);  // playing while closed adds nothing
}

}  // namespace
}  // namespace vantor
