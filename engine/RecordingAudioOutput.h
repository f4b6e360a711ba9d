#pragma once

#include "engine/AudioOutput.h"

#include <string>
#include <vector>

namespace vantor {

// An output that plays nothing and remembers what it was asked to play, in
// order, so headless runs and tests can tell which sounds a game made.
class RecordingAudioOutput final : public AudioOutput {
public:
    struct Play {
        std::string clip;
        float volume = 1;
    };

    void play(const AudioClip& clip, float volume) override;

    // Clip names in the order they were played.
    std::vector<std::string> plays() const;
    const std::vector<Play>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<Play> entries_;
};

}  // namespace vantor
