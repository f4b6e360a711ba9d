/*
 * Keeps one process-wide map from name to shared sprite, built on first use and guarded by a mutex
 * that each lookup or listing holds throughout. The listings copy the shared pointers out, so
 * callers can walk them without the lock.
 */
#include "engine/SpriteRegistry.h"

#include <map>
#include <mutex>

namespace vantor {

namespace {

struct Registry {
    std::mutex mutex;  // the front end may generate artwork off the main thread
    std::map<std::string, SpritePtr, std::less<>> sprites;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

SpritePtr SpriteRegistry::get(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto [it, inserted] = r.sprites.try_emplace(name);
    if (inserted) it->second = Sprite::named(name);
    return it->second;
}

std::vector<SpritePtr> SpriteRegistry::all() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<SpritePtr> out;
    out.reserve(r.sprites.size());
    for (const auto& [name, sprite] : r.sprites) out.push_back(sprite);
    return out;
}

std::vector<SpritePtr> SpriteRegistry::unheld() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<SpritePtr> out;
    // The loop binds by reference and adds no owner, so a count of one means that only the map
    // holds the sprite.
    for (const auto& [name, sprite] : r.sprites)
        if (sprite.use_count() == 1) out.push_back(sprite);
    return out;
}

}  // namespace vantor
