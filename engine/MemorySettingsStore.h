#pragma once

#include "engine/SettingsStore.h"

#include <functional>
#include <map>
#include <string>

namespace vantor {

// Settings kept in memory only: for tests, and as the fallback when no
// database can be opened.
class MemorySettingsStore final : public SettingsStore {
public:
    std::optional<Value> find(std::string_view key) const override;
    void store(std::string_view key, const Value& value) override;
    void remove(std::string_view key) override;
    void removeAll() override;

    const std::map<std::string, Value, std::less<>>& entries() const { return entries_; }

private:
    std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace vantor
