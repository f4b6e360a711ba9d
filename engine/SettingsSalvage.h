#pragma once

#include "engine/SettingsStore.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vantor {

// Reads what still reads of a settings database SQLite calls damaged, page
// by page, without SQLite: a file whose header or one of whose pages is
// overwritten cannot be opened or walked as a tree any more, but the rows
// on its other pages are intact. Every cell of every table page that holds
// a prefs row (a text key, a kind of 1 to 3 and a value of that kind) is
// taken; pages of the write-ahead log beside the file win over the file's
// own, the last committed frame over earlier ones. Pages on the free list
// (known while the header is intact) and rows whose text is not UTF-8 are
// left out. Nothing is written: the damaged file stays as it is.
class SettingsSalvage {
public:
    using Rows = std::map<std::string, SettingsStore::Value, std::less<>>;

    // The rows of the file at `database`, and of "<database>-wal" if present.
    static Rows read(const std::filesystem::path& database);
    // The rows of a database image held in memory.
    static Rows readImage(std::string_view file, std::string_view wal = {});

    SettingsSalvage() = delete;
};

}  // namespace vantor
