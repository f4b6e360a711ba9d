#pragma once

#include <filesystem>
#include <optional>

namespace vantor {

// Where the game keeps its files: the settings database and anything else
// that must outlive the process.
class DataFolder {
public:
    // The override (--data-dir) if given; else $XDG_DATA_HOME/vantor when that
    // is set to an absolute path; else $HOME/.local/share/vantor. The folder
    // is created; if that fails the error is logged and the path returned anyway.
    static std::filesystem::path resolve(std::optional<std::filesystem::path> overrideDir = std::nullopt);

    static std::filesystem::path settingsDatabase(const std::filesystem::path& dir);

    DataFolder() = delete;
};

}  // namespace vantor
