/*
 * Logs requested sounds in a bounded queue, dropping the oldest entry once full, while a separate
 * counter keeps growing.
 */
#include "engine/RecordingAudioOutput.h"

#include <algorithm>

namespace vantor {

// At least 1, because with 0 the first play would pop an empty deque.
RecordingAudioOutput::RecordingAudioOutput(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void RecordingAudioOutput::play(const AudioClip& clip, float volume) {
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back({clip.name, volume});
    ++total_;
}

std::vector<std::string> RecordingAudioOutput::plays() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.push_back(e.clip);
    return names;
}

void RecordingAudioOutput::clear() {
    entries_.clear();
    entries_.shrink_to_fit();
    total_ = 0;
}

}  // namespace vantor
