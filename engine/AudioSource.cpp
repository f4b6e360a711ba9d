/*
 * Forwards one-shot sounds to the current output once the clip and mute checks pass.
 */
#include "engine/AudioSource.h"

#include "engine/AudioOutput.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>

namespace vantor {

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::warning("AudioSource on '" + gameObject().name() + "': playOneShot without a clip");
        return;
    }
    if (mute) return;
    // The product is clamped, so 0.8 * 2 plays at 1.
    AudioOutput::current().play(*clip, std::clamp(volume * volumeScale, 0.0f, 1.0f));
}

}  // namespace vantor
