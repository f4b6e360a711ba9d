/*
 * Implements typed reads and writes of settings on top of storage primitives that a subclass
 * supplies. Getters go through read(), which looks at an open transaction before the storage;
 * setters and deletions go through write(), which either reaches the storage at once or stages the
 * change. When the outermost transaction() call ends normally, the staged changes go to commit()
 * in one batch. The checked reads add a warning, worded with describe(), when a stored value is
 * not used as it stands.
 */
#include "engine/SettingsStore.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

#include <charconv>

namespace vantor {

namespace {

// Gives nothing both for a missing key and for a value of another type, so the plain getters reach
// their default without a warning in either case.
template <typename T>
std::optional<T> as(std::optional<SettingsStore::Value> found) {
    if (!found) return std::nullopt;
    if (T* value = std::get_if<T>(&*found)) return std::move(*value);
    return std::nullopt;
}

// Keeps log lines short: a text of 200 bytes shows at most its first 60 bytes, followed by (200
// bytes).
std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 60;
    std::string out = "\"" + std::string(text.substr(0, Utf8::prefixWithin(text, kShown))) + "\"";
    if (text.size() > kShown) out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

SettingsStore::~SettingsStore() = default;

void SettingsStore::warnUnusable(std::string_view key, const std::string& found, const std::string& used) const {
    // A value read for every tile of a screen is reported once, until it changes.
    std::string line = "Stored \"" + std::string(key) + "\" holds " + found + "; using " + used;
    // The whole line is compared, not just the key, so a different bad value or another fallback
    // for the same key is reported again.
    const auto it = warned_.find(key);
    if (it != warned_.end() && it->second == line) return;
    Log::warning(line);
    warned_.insert_or_assign(std::string(key), std::move(line));
}

std::int32_t SettingsStore::readInt(std::string_view key, std::int32_t min, std::int32_t max,
                                    std::int32_t fallback) const {
    const std::optional<Value> found = read(key);
    if (!found) {
        // A key with nothing under it stays quiet; this warns when the storage holds something
        // that read() could not turn into a value.
        if (holdsAnything(key)) warnUnusable(key, describe(key), std::to_string(fallback));
        return fallback;
    }
    std::optional<std::int32_t> value;
    if (const auto* integer = std::get_if<std::int32_t>(&*found)) {
        value = *integer;
    } else if (const auto* text = std::get_if<std::string>(&*found)) {
        std::int32_t parsed = 0;
        const char* end = text->data() + text->size();
        auto [ptr, ec] = std::from_chars(text->data(), end, parsed);
        // The whole text has to be the number: "12" passes, "12px" stops before the end, " 12" and
        // "+12" do not parse, and an overflowing number sets ec. With a range of 1 to 10, "12"
        // ends at the fallback too.
        if (!text->empty() && ec == std::errc() && ptr == end && parsed >= min && parsed <= max) {
            warnUnusable(key, describe(key), std::to_string(parsed));
            return parsed;
        }
    }
    if (value && *value >= min && *value <= max) return *value;
    // Reached by an integer out of range, a text that did not qualify and a real. Reals are not
    // converted, so a stored 5.0 gives the fallback as well.
    warnUnusable(key, describe(key), std::to_string(fallback));
    return fallback;
}

std::string SettingsStore::readText(std::string_view key, std::size_t maxBytes, std::string_view fallback) const {
    const std::optional<Value> found = read(key);
    if (!found) {
        if (holdsAnything(key)) warnUnusable(key, describe(key), quoted(fallback));
        return std::string(fallback);
    }
    const auto* text = std::get_if<std::string>(&*found);
    if (text == nullptr) {
        warnUnusable(key, describe(key), quoted(fallback));
        return std::string(fallback);
    }
    if (text->size() <= maxBytes) return *text;
    std::string cut = text->substr(0, Utf8::prefixWithin(*text, maxBytes));
    warnUnusable(key, "a text of " + std::to_string(text->size()) + " bytes",
                 "its first " + std::to_string(cut.size()));
    return cut;
}

// describe() is asked too, because a subclass can report a row there that find() is unable to
// decode.
bool SettingsStore::holdsAnything(std::string_view key) const {
    return read(key).has_value() || describe(key) != "missing";
}

// A staged entry without a value is a deletion and reads as missing. After a staged deleteAll()
// the storage still holds its old entries, so they must be hidden until the commit.
std::optional<SettingsStore::Value> SettingsStore::read(std::string_view key) const {
    if (depth_ > 0) {
        const auto it = staged_.find(key);
        if (it != staged_.end()) return it->second;
        if (clearStaged_) return std::nullopt;
    }
    return find(key);
}

void SettingsStore::write(std::string_view key, std::optional<Value> value) {
    if (depth_ == 0) {
        if (value)
            store(key, *value);
        else
            remove(key);
        return;
    }
    // A key enters stagedOrder_ on its first staged write, and later writes replace the value in
    // place. Setting a, then b, then a again commits a with its last value, followed by b.
    const auto it = staged_.find(key);
    if (it != staged_.end()) {
        it->second = std::move(value);
        return;
    }
    staged_.emplace(std::string(key), std::move(value));
    stagedOrder_.emplace_back(key);
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return as<std::int32_t>(read(key)).value_or(defaultValue);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) { write(key, Value{value}); }

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    return as<float>(read(key)).value_or(defaultValue);
}

void SettingsStore::setFloat(std::string_view key, float value) { write(key, Value{value}); }

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    if (std::optional<std::string> value = as<std::string>(read(key))) return std::move(*value);
    return std::string(defaultValue);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    write(key, Value{std::string(value)});
}

bool SettingsStore::hasKey(std::string_view key) const { return read(key).has_value(); }

void SettingsStore::deleteKey(std::string_view key) { write(key, std::nullopt); }

void SettingsStore::deleteAll() {
    if (depth_ == 0) {
        removeAll();
        return;
    }
    // Writes staged before the clear are dropped, since commit() removes everything first and then
    // applies what was staged afterwards.
    clearStaged_ = true;
    staged_.clear();
    stagedOrder_.clear();
}

void SettingsStore::transaction(const std::function<void()>& change) {
    ++depth_;
    try {
        change();
    } catch (...) {
        // The depth has to come down on this path too, or later writes would be staged and never
        // committed.
        if (--depth_ == 0) {
            staged_.clear();
            stagedOrder_.clear();
            clearStaged_ = false;
        }
        throw;
    }
    if (--depth_ > 0) return;

    std::vector<Change> changes;
    changes.reserve(stagedOrder_.size());
    for (std::string& key : stagedOrder_) {
        // Each ordered key has exactly one staged entry, so the node is not empty. It is extracted
        // before the key is moved away, as the lookup needs the key.
        auto node = staged_.extract(key);
        changes.push_back({std::move(key), std::move(node.mapped())});
    }
    // The staged state is emptied before commit() runs, so a commit that throws leaves no old
    // writes behind for the next transaction.
    const bool clearFirst = clearStaged_;
    staged_.clear();
    stagedOrder_.clear();
    clearStaged_ = false;
    if (clearFirst || !changes.empty()) commit(clearFirst, changes);
}

void SettingsStore::commit(bool clearFirst, const std::vector<Change>& changes) {
    if (clearFirst) removeAll();
    for (const Change& change : changes) {
        if (change.value)
            store(change.key, *change.value);
        else
            remove(change.key);
    }
}

void SettingsStore::save() {}

bool SettingsStore::savingPaused() const { return false; }

SettingsStore::StartTrouble SettingsStore::startTrouble() const { return {}; }

bool SettingsStore::storedValuesUnread() const { return false; }

// Goes through read(), so inside a transaction it describes the staged value rather than the
// stored one.
std::string SettingsStore::describe(std::string_view key) const {
    const std::optional<Value> found = read(key);
    if (!found) return "missing";
    if (const auto* integer = std::get_if<std::int32_t>(&*found)) return "integer " + std::to_string(*integer);
    if (const auto* real = std::get_if<float>(&*found)) return "real " + std::to_string(*real);
    return "text " + quoted(std::get<std::string>(*found));
}

}  // namespace vantor
