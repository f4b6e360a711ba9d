#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vantor {

// A sound as the game code sees it: a name. The front end fills in the
// samples (mono, float in [-1, 1]) when it generates the sounds; headless
// runs only ever compare names.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    static std::shared_ptr<AudioClip> named(std::string n) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(n);
        return c;
    }
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace vantor
