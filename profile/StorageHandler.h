#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace vantor::StorageUtilities {

// JSON text files in the game's private data folder: name N lives at
// <data folder>/N.bin. The game reads them back as JSON arrays.
class StorageHandler {
public:
    // Creates or replaces the file of fileName with objectToSave as JSON text.
    // Throws when the name is refused or the file cannot be written.
    static void SaveData(const nlohmann::json& objectToSave, const std::string& fileName);

    // Nothing when the file does not exist; the array it holds otherwise.
    // Throws when the name is refused, or the file cannot be read, is not
    // JSON or does not hold an array.
    static std::optional<nlohmann::json> LoadData(const std::string& fileName);

    // Set once at application start (--data-dir); until then, or after an
    // empty path, the default data folder is used.
    static void setDataFolder(std::filesystem::path folder);
    static std::filesystem::path dataFolder();

    // The file a name maps to; throws std::invalid_argument for a name that
    // could leave the data folder.
    static std::filesystem::path pathFor(const std::string& fileName);

    StorageHandler() = delete;
};

}  // namespace vantor::StorageUtilities
