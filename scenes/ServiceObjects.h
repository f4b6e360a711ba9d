#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// Pieces that several scenes share: the sound object that match code finds
// by name, and the toast's message template.
class ServiceObjects {
public:
    // The object "SoundManager": an AudioSource and a SoundManager holding
    // the eight effects "sfx/0".."sfx/7" and the icons "icon/sound_on",
    // "icon/sound_off". The scene with the sound button sets statusImage.
    static std::unique_ptr<GameObject> makeSoundManager();

    // Registers the "Message" template the toast draws from: a full-canvas
    // root that lets clicks through, whose first child is a dark rounded
    // box (about 600 x 80) holding a white, centred text.
    static void registerMessageTemplate();

    ServiceObjects() = delete;
};

// Free-function forms for scene builders.
inline std::unique_ptr<GameObject> makeSoundManager() { return ServiceObjects::makeSoundManager(); }
inline void registerMessageTemplate() { ServiceObjects::registerMessageTemplate(); }

}  // namespace vantor
