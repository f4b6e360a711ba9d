#include "engine/RecordingAudioOutput.h"

namespace vantor {

void RecordingAudioOutput::play(const AudioClip& clip, float volume) {
    entries_.push_back({clip.name, volume});
}

std::vector<std::string> RecordingAudioOutput::plays() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.push_back(e.clip);
    return names;
}

}  // namespace vantor
