#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantor {

// The player's preferences: typed key-value entries that outlive the process.
// Reading a missing key, or a key stored with another type, gives the default.
// Keys and texts are arbitrary UTF-8 without NUL characters.
class SettingsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    virtual ~SettingsStore();

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void setInt(std::string_view key, std::int32_t value);

    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setFloat(std::string_view key, float value);

    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every write is committed as it happens; kept for callers that flush
    // at moments where other engines require it.
    void save();

    // Storage primitives the typed calls above are built on.
    virtual std::optional<Value> find(std::string_view key) const = 0;
    virtual void store(std::string_view key, const Value& value) = 0;
    virtual void remove(std::string_view key) = 0;
    virtual void removeAll() = 0;

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;
};

}  // namespace vantor
