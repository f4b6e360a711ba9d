#pragma once

#include "engine/AudioClip.h"

#include <memory>

namespace vantor {

class RecordingAudioOutput;

// Where played sounds go. One output serves the whole process: the front end
// installs one that mixes into the sound device; until then (and in every
// headless run) the default output records what was played.
class AudioOutput {
public:
    virtual ~AudioOutput();
    // Starts the clip once, on top of whatever is still playing.
    virtual void play(const AudioClip& clip, float volume) = 0;

    static AudioOutput& current();
    // Installs an output; null goes back to the default. Returns the one
    // installed before (null when it was the default). Not reset by an Engine
    // restart: the output is the application's, not the game's.
    static std::shared_ptr<AudioOutput> install(std::shared_ptr<AudioOutput> output);
    // The recording output used when none is installed. Its record is cleared
    // whenever an Engine starts.
    static RecordingAudioOutput& defaultOutput();
};

}  // namespace vantor
