/*
 * Hands out one shared clip object per name from a process-wide map, holding the mutex for each
 * lookup, insertion and listing.
 */
#include "engine/AudioClipRegistry.h"

#include <map>
#include <mutex>

namespace vantor {

namespace {

struct Registry {
    std::mutex mutex;  // the front end may generate sounds off the main thread
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

AudioClipPtr AudioClipRegistry::get(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // try_emplace leaves an existing entry alone, so only a new name, whose pointer is still null,
    // gets a clip made.
    auto [it, inserted] = r.clips.try_emplace(name);
    if (inserted) it->second = AudioClip::named(name);
    return it->second;
}

std::vector<AudioClipPtr> AudioClipRegistry::all() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<AudioClipPtr> out;
    out.reserve(r.clips.size());
    for (const auto& [name, clip] : r.clips) out.push_back(clip);
    return out;
}

}  // namespace vantor
