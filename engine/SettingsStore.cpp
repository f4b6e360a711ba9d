#include "engine/SettingsStore.h"

namespace vantor {

namespace {

template <typename T>
std::optional<T> findAs(const SettingsStore& store, std::string_view key) {
    std::optional<SettingsStore::Value> found = store.find(key);
    if (!found) return std::nullopt;
    if (T* value = std::get_if<T>(&*found)) return std::move(*value);
    return std::nullopt;
}

}  // namespace

SettingsStore::~SettingsStore() = default;

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return findAs<std::int32_t>(*this, key).value_or(defaultValue);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) { store(key, Value{value}); }

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    return findAs<float>(*this, key).value_or(defaultValue);
}

void SettingsStore::setFloat(std::string_view key, float value) { store(key, Value{value}); }

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    if (std::optional<std::string> value = findAs<std::string>(*this, key)) return std::move(*value);
    return std::string(defaultValue);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    store(key, Value{std::string(value)});
}

bool SettingsStore::hasKey(std::string_view key) const { return find(key).has_value(); }

void SettingsStore::deleteKey(std::string_view key) { remove(key); }

void SettingsStore::deleteAll() { removeAll(); }

void SettingsStore::save() {}

}  // namespace vantor
