#pragma once

#include "engine/AudioClip.h"

#include <string>
#include <vector>

namespace vantor {

// Every named sound of the process ("sfx/0" ...), one shared AudioClip per
// name. Game code asks for clips by name before any samples exist; the front
// end later fills the same clip objects in. Sounds are content, not state, so
// an Engine start keeps them.
class AudioClipRegistry {
public:
    // The clip of that name, created silent on first use.
    static AudioClipPtr get(const std::string& name);
    // All clips asked for so far, in name order.
    static std::vector<AudioClipPtr> all();

    AudioClipRegistry() = delete;
};

}  // namespace vantor
