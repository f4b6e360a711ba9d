#pragma once

#include <string>
#include <vector>

namespace vantor {

// Makes the game's eight sound effects from nothing at start-up, so no sound
// file ships with the game. Numbers as SoundManager plays them:
//   0 trick won, 1 trick lost, 2 match won, 3 match lost, 4 match drawn,
//   5 illegal-move warning, 6 card dealt, 7 card played, 8 a nudge.
// Mono floats at kSampleRate in [-1, 1]; the same every run (noise is seeded).
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kEffectCount = 9;

    // Fills the clips "sfx/0".."sfx/8" of the AudioClipRegistry.
    static void generateAll();
    // Effect `index` freshly made; empty (and logged) for a number outside 0..8.
    static std::vector<float> generate(int index);
    // The registry name of effect `index`: "sfx/<index>".
    static std::string clipName(int index);

    SoundSynth() = delete;
};

}  // namespace vantor
