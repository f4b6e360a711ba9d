/*
 * Checks the synthesised game sounds by measuring their samples: length, peak, RMS and sign
 * changes stand in for what a listener would hear. The fixture has SoundSynth fill the
 * AudioClipRegistry once, and its tests then read the clips back by name and compare them with a
 * table, with each other or with a second synthesis. Two tests stand outside the fixture: one asks
 * for numbers that have no effect, the other writes WAV files on request and so fills the registry
 * itself.
 */
#include "frontend/audio/SoundSynth.h"

#include "engine/AudioClipRegistry.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr double kRate = SoundSynth::kSampleRate;

// Rounds down to whole samples: at 44100 Hz, 0.0005 s is 22.05 and gives 22.
std::size_t samplesIn(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Looks at the half-open range [from, to), with `to` cut to the clip's length, so the default
// reaches the end. An empty range gives 0.
double peakOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double peak = 0;
    for (std::size_t k = from; k < std::min(to, s.size()); ++k) peak = std::max(peak, std::abs(double(s[k])));
    return peak;
}

// An empty clip gives 0 rather than a division by zero.
double rmsOf(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Full scale is 1.0, so 1.0 gives 0 dB, 0.5 about -6 and 0.25 about -12; a level of 0 gives minus
// infinity.
double dbfs(double level) { return 20 * std::log10(level); }

// Sign changes per second between two times: a rough pitch for a single
// voice, a rough brightness for noise.
double crossingRate(const std::vector<float>& s, double fromSec, double toSec) {
    const std::size_t from = samplesIn(fromSec);
    const std::size_t to = std::min(samplesIn(toSec), s.size());
    // Zero counts as positive here, so silence adds no crossings. A pure tone crosses twice a
    // cycle: 440 Hz over 4410 samples gives about 88 crossings, or 880 a second at 44100 Hz. The
    // result is therefore good for ratios, not as a frequency.
    int crossings = 0;
    for (std::size_t k = from + 1; k < to; ++k)
        if ((s[k - 1] < 0) != (s[k] < 0)) ++crossings;
    // A window that begins at or past the clip's end gives 0.
    return to > from ? crossings * kRate / double(to - from) : 0;
}

double seconds(const std::vector<float>& s) { return double(s.size()) / kRate; }

struct EffectCase {
    int index;
    const char* what;
    double minSeconds;
    double maxSeconds;
    double peakDb;  // the level it is meant to sit at
};

// Rows are found by their index field, not their position. An effect gets its length and level
// checked, and its WAV file written, only if it has a row here.
constexpr std::array kEffects{
    EffectCase{0, "trick won", 0.15, 0.5, -6},   EffectCase{1, "trick lost", 0.15, 0.6, -8},
    EffectCase{2, "match won", 0.5, 2.0, -6},    EffectCase{3, "match lost", 0.5, 2.0, -6},
    EffectCase{4, "match drawn", 0.4, 1.5, -7},  EffectCase{5, "illegal move", 0.08, 0.4, -8},
    EffectCase{6, "card dealt", 0.02, 0.1, -12}, EffectCase{7, "card played", 0.03, 0.12, -12},
    EffectCase{8, "nudge", 0.25, 0.5, -8},
};

class SoundSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SoundSynth::generateAll(); }
    // The returned reference outlives the pointer it was reached through, so it relies on the
    // registry keeping the clip.
    static const std::vector<float>& samples(int index) {
        return AudioClipRegistry::get(SoundSynth::clipName(index))->samples;
    }
};

TEST_F(SoundSynthTest, EveryEffectIsShortInRangeAndFreeOfClicks) {
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(std::string(c.what) + " (" + SoundSynth::clipName(c.index) + ")");
        const AudioClipPtr clip = AudioClipRegistry::get(SoundSynth::clipName(c.index));
        const std::vector<float>& s = clip->samples;
        // Fatal, because front() and back() below need at least one sample.
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(clip->sampleRate, SoundSynth::kSampleRate);
        EXPECT_GE(seconds(s), c.minSeconds);
        EXPECT_LE(seconds(s), c.maxSeconds);
        // NaN needs this check of its own: std::max in peakOf keeps the old peak when compared
        // with NaN, so the level check would not notice it.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x) && std::abs(x) <= 1.0f; }));
        // Half a decibel either way: a target of -6 accepts peaks from about 0.473 to 0.531.
        EXPECT_NEAR(dbfs(peakOf(s)), c.peakDb, 0.5);
        // A jump from or to silence is heard as a click: both ends must ramp.
        EXPECT_LE(std::abs(s.front()), 1e-3);
        EXPECT_LE(std::abs(s.back()), 1e-3);
        EXPECT_LE(peakOf(s, 0, samplesIn(0.0005)), 0.05);
        // The last 2 ms must already have faded. The subtraction needs a clip longer than that,
        // which the table's smallest minimum, 0.02 s, allows for.
        EXPECT_LE(peakOf(s, s.size() - samplesIn(0.002)), 0.02);
    }
}

TEST_F(SoundSynthTest, DealAndPlayAreQuieterThanTheResultCues) {
    for (int soft : {6, 7}) {
        for (int cue : {0, 1, 2, 3}) {
            SCOPED_TRACE("sfx/" + std::to_string(soft) + " against sfx/" + std::to_string(cue));
            // Peak and RMS are both compared, since a sound with a lower peak can still carry more
            // energy if it is denser.
            EXPECT_LT(peakOf(samples(soft)), peakOf(samples(cue)));
            EXPECT_LT(rmsOf(samples(soft)), rmsOf(samples(cue)));
        }
    }
}

// A won trick or match must sound like going up, a lost one like going down;
// a swapped pair of numbers would fail here.
TEST_F(SoundSynthTest, WinsRiseAndLossesFall) {
    // Two time windows in seconds, one near the start and one later, whose crossing rates are
    // compared.
    struct Contour {
        int index;
        double earlyFrom, earlyTo, lateFrom, lateTo;
        bool rises;
    };
    const Contour contours[] = {
        {0, 0.01, 0.08, 0.15, 0.25, true},
        {1, 0.01, 0.12, 0.18, 0.30, false},
        {2, 0.01, 0.08, 0.45, 0.75, true},
        {3, 0.02, 0.20, 0.80, 1.10, false},
    };
    for (const Contour& c : contours) {
        SCOPED_TRACE(SoundSynth::clipName(c.index));
        const double early = crossingRate(samples(c.index), c.earlyFrom, c.earlyTo);
        const double late = crossingRate(samples(c.index), c.lateFrom, c.lateTo);
        // The margins keep a nearly level sound from passing: with 1000 crossings a second early
        // on, a rise must end above 1150 and a fall below about 909.
        if (c.rises)
            EXPECT_GT(late, early * 1.15);
        else
            EXPECT_LT(late, early / 1.1);
    }
}

// Each effect must be told apart from every other by length, brightness or
// loudness, not only by its number.
TEST_F(SoundSynthTest, EffectsAreDistinctFromEachOther) {
    // The gap is relative to the larger value, so one rule serves seconds, crossings and RMS
    // alike: 0.30 and 0.25 differ (0.05 > 0.045), 0.30 and 0.26 do not.
    auto differs = [](double a, double b) { return std::abs(a - b) > 0.15 * std::max(a, b); };
    for (int i = 0; i < SoundSynth::kEffectCount; ++i) {
        for (int j = i + 1; j < SoundSynth::kEffectCount; ++j) {
            const auto& a = samples(i);
            const auto& b = samples(j);
            const bool distinct = differs(seconds(a), seconds(b)) ||
                                  differs(crossingRate(a, 0, seconds(a)), crossingRate(b, 0, seconds(b))) ||
                                  differs(rmsOf(a), rmsOf(b));
            EXPECT_TRUE(distinct) << "sfx/" << i << " and sfx/" << j << " have the same length, brightness and level";
        }
    }
}

TEST_F(SoundSynthTest, SameSoundsEveryRun) {
    for (int i = 0; i < SoundSynth::kEffectCount; ++i) {
        SCOPED_TRACE(SoundSynth::clipName(i));
        // Exact equality of the floats: noise or state that carried over from one call to the next
        // would show up here.
        EXPECT_EQ(SoundSynth::generate(i), samples(i));
    }
}

TEST(SoundSynthBadInput, UnknownEffectNumberIsLoggedAndSilent) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::addSink(log);
    EXPECT_TRUE(SoundSynth::generate(9).empty());
    EXPECT_TRUE(SoundSynth::generate(-1).empty());
    Log::removeSink(log);
    EXPECT_TRUE(log->contains(LogLevel::Error, "no sound effect 9"));
    EXPECT_TRUE(log->contains(LogLevel::Error, "no sound effect -1"));
}

// Not a check of the game: with VANTOR_SFX_DUMP set, writes the effects as
// 16-bit WAV files (into the variable's value when it is a folder path, else
// /tmp/vantor-sfx) so they can be listened to and looked at.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    // Both helpers write the machine's own byte order, while WAV fields are little-endian, so the
    // files come out right on little-endian machines.
    auto put32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // The size leaves out the first 8 of the 44 header bytes: 441 samples are 882 data bytes, so
    // 918 is written here and the file has 926.
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, SoundSynth::kSampleRate);
    // Bytes per second: one channel of two bytes a sample.
    put32(f, SoundSynth::kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    // Scaling by 32767 keeps both -1.0 and 1.0 inside 16 bits; samples must already lie in that
    // range.
    for (float s : samples) put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
}

TEST(SoundSynthDump, WritesWavFilesWhenAsked) {
    const char* asked = std::getenv("VANTOR_SFX_DUMP");
    if (!asked) GTEST_SKIP() << "set VANTOR_SFX_DUMP to write the effects as WAV files";
    const std::filesystem::path dir = asked[0] == '/' ? asked : "/tmp/vantor-sfx";
    std::filesystem::create_directories(dir);

    const auto begin = std::chrono::steady_clock::now();
    // Needed for more than the timing: the loop below reads the registry, which nothing else has
    // filled when this test runs alone.
    SoundSynth::generateAll();
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin);
    std::cout << "synthesis of all " << SoundSynth::kEffectCount << " effects: " << took.count() << " ms\n";

    for (const EffectCase& c : kEffects) {
        const auto& s = AudioClipRegistry::get(SoundSynth::clipName(c.index))->samples;
        std::string name = "sfx" + std::to_string(c.index) + "_" + c.what + ".wav";
        std::replace(name.begin(), name.end(), ' ', '_');
        writeWav(dir / name, s);
        // The stream in writeWav is closed when that function returns, so the size on disk is
        // final here.
        EXPECT_EQ(std::filesystem::file_size(dir / name), 44 + 2 * s.size()) << name;
        std::cout << name << ": " << seconds(s) * 1000 << " ms, peak " << dbfs(peakOf(s)) << " dBFS, rms "
                  << dbfs(rmsOf(s)) << " dBFS, " << crossingRate(s, 0, seconds(s)) << " crossings/s\n";
    }
}

}  // namespace
}  // namespace vantor
