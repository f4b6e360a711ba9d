#pragma once

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace vantor {

// Plays sounds for its object through the process-wide AudioOutput.
class AudioSource : public Component {
public:
    float volume = 1;
    bool mute = false;

    // Plays the clip once at volume * volumeScale, on top of anything still
    // playing. A null clip is logged and ignored.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
};

}  // namespace vantor
