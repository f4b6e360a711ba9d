#pragma once

#include "engine/AudioOutput.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vantor {

// An output that plays nothing and remembers what it was asked to play, in
// order, so headless runs and tests can tell which sounds a game made. Only
// the latest plays are kept (a headless run may play for thousands of games
// in one engine), but every play is counted.
class RecordingAudioOutput final : public AudioOutput {
public:
    struct Play {
        std::string clip;
        float volume = 1;
    };

    static constexpr std::size_t kDefaultCapacity = 512;
    explicit RecordingAudioOutput(std::size_t capacity = kDefaultCapacity);

    void play(const AudioClip& clip, float volume) override;

    // Clip names of the kept plays, oldest first.
    std::vector<std::string> plays() const;
    const std::deque<Play>& entries() const { return entries_; }
    // Every play since the last clear, kept or not.
    std::uint64_t total() const { return total_; }
    std::size_t capacity() const { return capacity_; }
    void clear();

private:
    std::size_t capacity_;
    std::deque<Play> entries_;
    std::uint64_t total_ = 0;
};

}  // namespace vantor
