#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantor {

// The player's preferences: typed key-value entries that outlive the process.
// Reading a missing key, or a key stored with another type, gives the default.
// Keys and texts are arbitrary UTF-8 without NUL characters.
class SettingsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // One write of a transaction: a value to store, or nothing to remove the key.
    struct Change {
        std::string key;
        std::optional<Value> value;
    };

    virtual ~SettingsStore();

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void setInt(std::string_view key, std::int32_t value);

    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setFloat(std::string_view key, float value);

    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setString(std::string_view key, std::string_view value);

    // Checked reads, the one way game code reads a stored value: a missing
    // key gives `fallback` quietly; a value of another kind or outside
    // [min, max] gives `fallback` with a warning naming the key and what was
    // found. A text holding a plain decimal in range is read as that number.
    // Nothing is written back: a damaged value stays until a real change
    // replaces it.
    std::int32_t readInt(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t fallback) const;
    // A text of at most `maxBytes` bytes; a longer one is cut (never inside
    // a UTF-8 character) and logged, one of another kind gives `fallback`.
    std::string readText(std::string_view key, std::size_t maxBytes, std::string_view fallback = "") const;
    // Whether anything, usable or not, is stored under `key`.
    bool holdsAnything(std::string_view key) const;

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Runs `change` as one transaction: the writes it makes through the calls
    // above are read back at once inside it, and reach the store together
    // when it returns, so a kill leaves either none or all of them. A call
    // inside another transaction joins the outer one. If `change` throws,
    // none of its writes are kept and the exception goes on.
    void transaction(const std::function<void()>& change);
    bool inTransaction() const { return depth_ > 0; }

    // Every write is committed as it happens; kept for callers that flush
    // at moments where other engines require it. A store that could not
    // reach its disk tries again here.
    virtual void save();

    // True while changes cannot reach the disk and are kept in memory until
    // it answers again; a store without a disk never pauses.
    virtual bool savingPaused() const;

    // What the player is to be told about the stored values at start: a
    // damaged file kept aside and what was recovered from it, or stored
    // values that could not be read at all.
    struct StartTrouble {
        enum class Kind { None, Recovered, Unreadable };
        Kind kind = Kind::None;
        std::string file;       // the damaged file as kept, or the file that cannot be read
        std::string reason;     // what went wrong, in the storage's words
        std::size_t recovered = 0;  // values taken over from the damaged file
    };
    virtual StartTrouble startTrouble() const;
    // True while this session's values are not the stored ones: the store
    // could not read them at start, and what the session does is not saved
    // over them. A store without a disk always has its values.
    virtual bool storedValuesUnread() const;

    // What is stored under `key`, for a log line about a value that cannot
    // be used: "missing", "integer 5", "text \"abc\"", "NULL", ...
    virtual std::string describe(std::string_view key) const;

    // Storage primitives the typed calls above are built on. They bypass an
    // open transaction.
    virtual std::optional<Value> find(std::string_view key) const = 0;
    virtual void store(std::string_view key, const Value& value) = 0;
    virtual void remove(std::string_view key) = 0;
    virtual void removeAll() = 0;

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;

    // Applies the writes of one transaction, after removing every key first
    // when `clearFirst`. The default applies them one by one; a store on
    // disk makes them one atomic commit.
    virtual void commit(bool clearFirst, const std::vector<Change>& changes);

private:
    std::optional<Value> read(std::string_view key) const;
    void warnUnusable(std::string_view key, const std::string& found, const std::string& used) const;
    void write(std::string_view key, std::optional<Value> value);

    mutable std::map<std::string, std::string, std::less<>> warned_;  // the last warning per key
    int depth_ = 0;
    bool clearStaged_ = false;
    std::map<std::string, std::optional<Value>, std::less<>> staged_;
    std::vector<std::string> stagedOrder_;
};

}  // namespace vantor
