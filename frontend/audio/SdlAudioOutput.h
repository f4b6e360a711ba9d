#pragma once

#include "engine/AudioOutput.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace vantor {

// Plays the game's sounds on the sound device through SDL_mixer. Each clip is
// converted to the device's format once, on its first play, and kept. Without
// a usable device (a server, CI, Xvfb) open() logs one warning and the output
// stays silent: the game plays on without sound.
//
//   auto audio = std::make_shared<SdlAudioOutput>();
//   audio->open();
//   AudioOutput::install(audio);
class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kMixChannels = 16;  // sounds that may overlap
    static constexpr int kBufferFrames = 1024;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the device (true also when it already was). False, with a warning
    // logged, when there is none.
    bool open();
    // Stops every sound, frees the converted clips and releases the device.
    void close();
    bool isOpen() const { return open_; }

    // Starts the clip on a free channel at volume (0..1), on top of whatever
    // still plays; with every channel busy the oldest sound gives way. Does
    // nothing while closed or for a clip without samples.
    void play(const AudioClip& clip, float volume) override;

    // The clip in the device's format, converted on first use; null while
    // closed or when the clip has no samples or cannot be converted.
    Mix_Chunk* chunkFor(const AudioClip& clip);
    // How many channels are sounding now.
    int playingCount() const;

private:
    struct Converted {
        const float* source = nullptr;  // the samples it was made from, to notice a regenerated clip
        std::size_t sourceSize = 0;
        std::vector<std::uint8_t> pcm;  // owned here; the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };

    void freeChunks();
    bool convert(const AudioClip& clip, Converted& into) const;

    bool open_ = false;
    int deviceFrequency_ = 0;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

}  // namespace vantor
