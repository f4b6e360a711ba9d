/*
 * Keeps settings in an ordered map and hands out copies, so a found value outlasts later changes
 * to the map.
 */
#include "engine/MemorySettingsStore.h"

namespace vantor {

std::optional<SettingsStore::Value> MemorySettingsStore::find(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::store(std::string_view key, const Value& value) {
    entries_.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::remove(std::string_view key) {
    // The map's transparent comparison takes the string_view directly, without building a
    // std::string.
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void MemorySettingsStore::removeAll() { entries_.clear(); }

}  // namespace vantor
