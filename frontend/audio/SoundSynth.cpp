#include "frontend/audio/SoundSynth.h"

#include "engine/AudioClipRegistry.h"
#include "engine/Log.h"
#include "frontend/audio/Biquad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>

namespace vantor {

namespace {

constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kPi = std::numbers::pi;
constexpr double kSecondsPerSample = 1 / kRate;

// One period of a sine read with linear interpolation: the effects need about
// a million sine values, and the table is far cheaper than std::sin while its
// error (below 1e-6) is far under what a 16-bit output can show.
constexpr int kTableSize = 4096;
const std::array<float, kTableSize + 1> kSineTable = [] {
    std::array<float, kTableSize + 1> table{};
    for (int i = 0; i <= kTableSize; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2 * kPi * i / kTableSize));
    return table;
}();

// sin(2π · cycles), for |cycles| < 2^31. The phase becomes a 32-bit
// fixed-point fraction of a turn, so whole turns (and negative phases) drop
// off in the integer conversion: cheaper than std::floor, which is otherwise
// the hot spot.
float sine(double cycles) {
    constexpr int kFracBits = 32 - 12;
    static_assert(kTableSize == 1 << 12);
    const auto turn = static_cast<std::uint32_t>(static_cast<std::int64_t>(cycles * 4294967296.0));
    const std::uint32_t i = turn >> kFracBits;
    const float frac = static_cast<float>(turn & ((1u << kFracBits) - 1)) * (1.0f / (1u << kFracBits));
    const float a = kSineTable[i];
    return a + (kSineTable[i + 1] - a) * frac;
}

std::size_t toSamples(double seconds) { return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kRate)); }

// How loud a note is over its life: a raised-cosine rise over `attack`, an
// exponential fall with time constant `decay` (0: none) and a raised-cosine
// fade over the last `release` seconds. Both ends are exactly zero, which is
// what keeps the effects free of clicks.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

// The envelope's rise and final fade at time t into a note `length` long.
double edgeGain(const Envelope& env, double t, double length) {
    double gain = 1;
    // 0.5 - 0.5 cos(π x), x from 0 to 1, read from the sine table.
    auto rise = [](double x) { return 0.5 - 0.5 * sine(x / 2 + 0.25); };
    if (t < env.attack) gain *= rise(t / env.attack);
    const double untilEnd = std::max(length - t, 0.0);
    if (untilEnd < env.release) gain *= rise(untilEnd / env.release);
    return gain;
}

double envelopeGain(const Envelope& env, double t, double length) {
    const double fall = env.decay > 0 ? std::exp(-t / env.decay) : 1.0;
    return edgeGain(env, t, length) * fall;
}

// One harmonic of an additive tone; upper ones die away faster (decayScale
// multiplies the envelope's rate of fall), as on a struck or plucked string.
struct Partial {
    double ratio = 1;
    double amp = 1;
    double decayScale = 1;
};

struct Tone {
    double start = 0;   // seconds into the clip
    double length = 0;  // seconds
    double freq = 0;    // Hz
    double amp = 1;
    double glideFrom = 1;  // starts at freq · glideFrom and slides to freq ...
    double glideTime = 0;  // ... with this time constant
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of freq
};

// A sine with a few soft harmonics: close to a rounded triangle.
constexpr std::array kSoftPartials{Partial{1, 1.0, 1.0}, Partial{2, 0.08, 1.6}, Partial{3, 0.11, 2.0},
                                   Partial{5, 0.035, 2.8}};
// Odd harmonics only, for the warning's hollow buzz.
constexpr std::array kBuzzPartials{Partial{1, 1.0, 1.0}, Partial{3, 0.22, 1.4}, Partial{5, 0.09, 1.8},
                                   Partial{7, 0.04, 2.2}};
constexpr std::array kPurePartials{Partial{1, 1.0, 1.0}, Partial{2, 0.12, 1.5}};
// A second voice 0.4 % sharp beats against the first a few times a second.
constexpr std::array kShimmerPartials{Partial{1, 1.0, 1.0}, Partial{1.004, 1.0, 1.0}, Partial{2, 0.12, 1.5}};

// Makes room for samples [0, end).
void reach(std::vector<float>& out, std::size_t end) {
    if (out.size() < end) out.resize(end, 0.0f);
}

// Current frequency of a tone, then advances its glide.
double stepFrequency(const Tone& tone, double t, double& glide, double glideStep) {
    double f = tone.freq * (1 + glide);
    glide *= glideStep;
    if (tone.vibratoDepth > 0) f *= 1 + tone.vibratoDepth * sine(tone.vibratoHz * t);
    return f;
}

void addAdditive(std::vector<float>& out, const Tone& tone, const Envelope& env, std::span<const Partial> partials) {
    const std::size_t first = toSamples(tone.start);
    const std::size_t count = toSamples(tone.length);
    reach(out, first + count);

    // The fundamental's phase (in cycles) and the tone's loudness, sample by
    // sample; each harmonic is then one short pass over them.
    std::vector<double> phase(count);
    std::vector<float> level(count);
    double glide = tone.glideFrom - 1;
    const double glideStep = tone.glideTime > 0 ? std::exp(-1 / (tone.glideTime * kRate)) : 0.0;
    double cycles = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) * kSecondsPerSample;
        phase[k] = cycles;
        level[k] = static_cast<float>(tone.amp * edgeGain(env, t, tone.length));
        cycles += stepFrequency(tone, t, glide, glideStep) * kSecondsPerSample;
    }
    float* target = out.data() + first;
    for (const Partial& p : partials) {
        // Harmonics past the top of the band would fold back as odd tones.
        if (tone.freq * tone.glideFrom * p.ratio >= kRate * 0.45) continue;
        const double fall = env.decay > 0 ? std::exp(-p.decayScale / (env.decay * kRate)) : 1.0;
        double gain = p.amp;
        for (std::size_t k = 0; k < count; ++k) {
            target[k] += static_cast<float>(gain) * level[k] * sine(phase[k] * p.ratio);
            gain *= fall;
        }
    }
}

// Two-operator FM: a carrier at freq whose phase is pushed by a modulator at
// freq · ratio. The push (index, in radians) falls from indexStart to indexEnd,
// which gives a bright attack and a round tail, as brass and bells have.
struct Fm {
    double ratio = 1;
    double indexStart = 1;
    double indexEnd = 0;
    double indexTime = 0.05;
};

void addFm(std::vector<float>& out, const Tone& tone, const Envelope& env, const Fm& fm) {
    const std::size_t first = toSamples(tone.start);
    const std::size_t count = toSamples(tone.length);
    reach(out, first + count);

    double index = fm.indexStart - fm.indexEnd;
    const double indexStep = std::exp(-1 / (fm.indexTime * kRate));
    double gain = 1;
    const double fall = env.decay > 0 ? std::exp(-1 / (env.decay * kRate)) : 1.0;
    double glide = tone.glideFrom - 1;
    const double glideStep = tone.glideTime > 0 ? std::exp(-1 / (tone.glideTime * kRate)) : 0.0;
    double phase = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) * kSecondsPerSample;
        const double f = stepFrequency(tone, t, glide, glideStep);
        const double push = (fm.indexEnd + index) / (2 * kPi) * sine(phase * fm.ratio);
        const double s = gain * sine(phase + push);
        index *= indexStep;
        gain *= fall;
        phase += f * kSecondsPerSample;
        out[first + k] += static_cast<float>(tone.amp * edgeGain(env, t, tone.length) * s);
    }
}

// xorshift32: cheap, and the same sequence on every platform, unlike the
// standard distributions.
float whiteNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
}

// Scales the clip so its loudest sample sits at peakDb (dBFS) and makes the
// first and last samples exactly zero, whatever the voices left there.
std::vector<float> finish(std::vector<float> samples, double peakDb) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak <= 0) return samples;
    const float scale = static_cast<float>(std::pow(10.0, peakDb / 20) / peak);
    for (float& s : samples) s *= scale;
    const std::size_t fade = std::min(toSamples(0.001), samples.size() / 2);
    for (std::size_t k = 0; k < fade; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(fade);
        samples[k] *= g;
        samples[samples.size() - 1 - k] *= g;
    }
    return samples;
}

// The levels: tonal cues sit near -6 dBFS; the deal and the play, heard thirty
// times a game, sit near -12 so they never tire the ear.
constexpr double kLoud = -6;
constexpr double kGentle = -8;
constexpr double kSoft = -12;

// 0: a bright rising fourth, G5 to C6.
std::vector<float> trickWon() {
    std::vector<float> out;
    const Envelope env{0.003, 0.15, 0.04};
    const Fm bright{1.0, 1.3, 0.25, 0.06};
    addFm(out, {.start = 0.0, .length = 0.12, .freq = 783.99, .amp = 0.8}, env, bright);
    addFm(out, {.start = 0.09, .length = 0.24, .freq = 1046.50}, env, bright);
    return finish(std::move(out), kLoud);
}

// 1: a soft falling minor third, G4 to E4, the "uh-oh" shape.
std::vector<float> trickLost() {
    std::vector<float> out;
    const Envelope env{0.008, 0.18, 0.06};
    addAdditive(out, {.start = 0.0, .length = 0.16, .freq = 392.00, .amp = 0.9}, env, kSoftPartials);
    addAdditive(out, {.start = 0.13, .length = 0.26, .freq = 329.63}, env, kSoftPartials);
    return finish(std::move(out), kGentle);
}

// 2: a brassy arpeggio G4 C5 E5 G5 up to a held C major chord.
std::vector<float> matchWon() {
    std::vector<float> out;
    const Fm brass{1.0, 2.2, 0.8, 0.06};
    const Envelope staccato{0.005, 0.2, 0.04};
    const double steps[] = {392.00, 523.25, 659.25, 783.99};
    for (int i = 0; i < 4; ++i)
        addFm(out, {.start = 0.09 * i, .length = 0.14, .freq = steps[i], .amp = 0.7}, staccato, brass);
    const Envelope held{0.008, 0.5, 0.25};
    addFm(out, {.start = 0.36, .length = 0.70, .freq = 1046.50, .vibratoHz = 5.5, .vibratoDepth = 0.004}, held, brass);
    addFm(out, {.start = 0.36, .length = 0.70, .freq = 783.99, .amp = 0.45}, held, brass);
    addFm(out, {.start = 0.36, .length = 0.70, .freq = 659.25, .amp = 0.4}, held, brass);
    return finish(std::move(out), kLoud);
}

// 3: a slow descent in C minor, G4 Eb4 D4, settling on a long C4 with a soft
// octave beneath: plainly a loss, but round rather than harsh.
std::vector<float> matchLost() {
    std::vector<float> out;
    const Envelope step{0.015, 0.4, 0.08};
    const double steps[] = {392.00, 311.13, 293.66};
    for (int i = 0; i < 3; ++i)
        addAdditive(out, {.start = 0.24 * i, .length = 0.26, .freq = steps[i]}, step, kSoftPartials);
    const Envelope last{0.02, 0.45, 0.25};
    addAdditive(out, {.start = 0.72, .length = 0.55, .freq = 261.63, .vibratoHz = 5.0, .vibratoDepth = 0.006}, last,
                kSoftPartials);
    addAdditive(out, {.start = 0.72, .length = 0.55, .freq = 130.81, .amp = 0.3}, last, kPurePartials);
    return finish(std::move(out), kLoud);
}

// 4: an open C-G-D chord, gently strummed; each note is two slightly detuned
// voices whose beating, with a slow tremolo, makes the shimmer. Neither major
// nor minor, so it reads as neither win nor loss.
std::vector<float> matchDrawn() {
    std::vector<float> out;
    const Envelope swell{0.025, 0.45, 0.3};
    const double notes[] = {523.25, 783.99, 1174.66};
    for (int i = 0; i < 3; ++i) {
        const double start = 0.05 * i;
        addAdditive(out, {.start = start, .length = 0.95 - start, .freq = notes[i], .amp = 0.5}, swell,
                    kShimmerPartials);
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) * kSecondsPerSample;
        out[k] *= static_cast<float>(1 - 0.06 * (1 - sine(6.0 * t + 0.25)));
    }
    return finish(std::move(out), -7);
}

// 5: "uh-uh", two low hollow bonks, each dropping in pitch, the second lower,
// rounded off by a low-pass so the buzz stays soft.
std::vector<float> illegalMove() {
    std::vector<float> out;
    const Envelope env{0.003, 0.06, 0.03};
    addAdditive(out, {.start = 0.0, .length = 0.11, .freq = 150, .glideFrom = 1.4, .glideTime = 0.03}, env,
                kBuzzPartials);
    addAdditive(out, {.start = 0.13, .length = 0.13, .freq = 125, .glideFrom = 1.4, .glideTime = 0.03}, env,
                kBuzzPartials);
    Biquad soften;
    soften.setLowPass(1800, 0.7071, kRate);
    for (float& s : out) s = soften.process(s);
    return finish(std::move(out), kGentle);
}

// 6: a card flicked onto the table: a 40 ms burst of noise through a band that
// sweeps down from 5.2 to 2.6 kHz, with the hiss above 8 kHz taken off.
std::vector<float> cardDealt() {
    const double length = 0.04;
    std::vector<float> out(toSamples(length));
    std::uint32_t seed = 0x5eed0006u;
    const Envelope env{0.0015, 0.009, 0.006};
    Biquad band;
    Biquad dehiss;
    dehiss.setLowPass(8000, 0.7071, kRate);
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) * kSecondsPerSample;
        band.setBandPass(5200 * std::pow(0.5, t / length), 1.2, kRate);
        const float noise = dehiss.process(band.process(whiteNoise(seed)));
        out[k] = static_cast<float>(noise * envelopeGain(env, t, length));
    }
    return finish(std::move(out), kSoft);
}

// 7: a card laid down with some weight: a lower, wider snap of noise over a
// short falling thump, 70 ms.
std::vector<float> cardPlayed() {
    const double length = 0.07;
    std::vector<float> out(toSamples(length));
    std::uint32_t seed = 0x5eed0007u;
    const Envelope snap{0.001, 0.010, 0.01};
    Biquad band;
    band.setBandPass(1300, 0.8, kRate);
    Biquad dehiss;
    dehiss.setLowPass(4500, 0.7071, kRate);
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) * kSecondsPerSample;
        const float noise = dehiss.process(band.process(whiteNoise(seed)));
        out[k] = static_cast<float>(1.6 * noise * envelopeGain(snap, t, length));
    }
    const Envelope thump{0.002, 0.022, 0.012};
    addAdditive(out, {.length = length, .freq = 85, .amp = 0.8, .glideFrom = 1.9, .glideTime = 0.015}, thump,
                kPurePartials);
    return finish(std::move(out), kSoft);
}

// 8: a nudge from the other player: a phone buzzing twice on the table, two
// 120 ms pulses of a low hollow tone rattled 32 times a second.
std::vector<float> nudge() {
    std::vector<float> out;
    const Envelope env{0.004, 0, 0.03};
    for (double start : {0.0, 0.2})
        addAdditive(out, {.start = start, .length = 0.12, .freq = 185}, env, kBuzzPartials);
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) * kSecondsPerSample;
        out[k] *= static_cast<float>(0.6 + 0.4 * sine(32.0 * t));
    }
    Biquad soften;
    soften.setLowPass(2400, 0.7071, kRate);
    for (float& x : out) x = soften.process(x);
    return finish(std::move(out), kGentle);
}

}  // namespace

std::string SoundSynth::clipName(int index) { return "sfx/" + std::to_string(index); }

std::vector<float> SoundSynth::generate(int index) {
    switch (index) {
        case 0:
            return trickWon();
        case 1:
            return trickLost();
        case 2:
            return matchWon();
        case 3:
            return matchLost();
        case 4:
            return matchDrawn();
        case 5:
            return illegalMove();
        case 6:
            return cardDealt();
        case 7:
            return cardPlayed();
        case 8:
            return nudge();
        default:
            Log::error("SoundSynth: no sound effect " + std::to_string(index) + " (they are 0 to " +
                       std::to_string(kEffectCount - 1) + ")");
            return {};
    }
}

void SoundSynth::generateAll() {
    for (int i = 0; i < kEffectCount; ++i) {
        AudioClipPtr clip = AudioClipRegistry::get(clipName(i));
        clip->sampleRate = kSampleRate;
        clip->samples = generate(i);
    }
}

}  // namespace vantor
