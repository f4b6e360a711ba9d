/*
 * Saves JSON values as files in one data folder and loads them back. SaveData() and LoadData()
 * both go through pathFor(), which checks the name before any path is built, so a refused name
 * never reaches the disk. The folder is shared static state, resolved on first use and then kept.
 * A missing file is a normal answer for LoadData(); other failures are thrown.
 */
#include "profile/StorageHandler.h"

#include "engine/DataFolder.h"
#include "engine/Log.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace vantor::StorageUtilities {

namespace {

// Configuration of the application, not game state: an Engine restart keeps it.
std::optional<std::filesystem::path>& configuredFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

void checkName(const std::string& fileName) {
    const char* problem = nullptr;
    if (fileName.empty()) problem = "it is empty";
    else if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos)
        problem = "it contains a path separator";
    else if (fileName.find("..") != std::string::npos) problem = "it contains \"..\"";
    else if (fileName.find('\0') != std::string::npos) problem = "it contains a NUL character";
    if (!problem) return;
    std::string message = "StorageHandler refused the file name \"" + fileName + "\": " + problem;
    Log::error(message);
    throw std::invalid_argument(message);
}

}  // namespace

void StorageHandler::setDataFolder(std::filesystem::path folder) {
    // Resetting makes the next dataFolder() call resolve the default folder afresh.
    if (folder.empty()) configuredFolder().reset();
    else configuredFolder() = std::move(folder);
}

std::filesystem::path StorageHandler::dataFolder() {
    if (!configuredFolder()) configuredFolder() = DataFolder::resolve(std::nullopt);
    return *configuredFolder();
}

std::filesystem::path StorageHandler::pathFor(const std::string& fileName) {
    checkName(fileName);
    return dataFolder() / (fileName + ".bin");
}

void StorageHandler::SaveData(const nlohmann::json& objectToSave, const std::string& fileName) {
    const std::filesystem::path path = pathFor(fileName);
    // dump() throws on strings that are not valid UTF-8; done first, that leaves the disk
    // untouched.
    const std::string text = objectToSave.dump();

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw std::runtime_error("Cannot create " + path.parent_path().string() + ": " + ec.message());

    // Written beside the target and renamed over it, so a crash mid-write
    // leaves the previous file intact.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The block closes the stream before the rename, since Windows may refuse to rename an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot open " + temp.string() + " for writing");
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Brings buffered write errors, such as a full disk, into the stream state while the old
        // file is still in place.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("Cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A second code, so the cleanup does not overwrite the rename error used in the message.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("Cannot replace " + path.string() + ": " + ec.message());
    }
}

std::optional<nlohmann::json> StorageHandler::LoadData(const std::string& fileName) {
    const std::filesystem::path path = pathFor(fileName);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, which can be set for a missing file too.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) throw std::runtime_error("Cannot read " + path.string() + ": " + ec.message());
    if (!std::filesystem::is_regular_file(status)) throw std::runtime_error(path.string() + " is not a file");

    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("Cannot open " + path.string() + " for reading");
        std::ostringstream buffer;
        // An empty file leaves text empty, which parse() below rejects as not JSON.
        buffer << in.rdbuf();
        if (in.bad()) throw std::runtime_error("Cannot read " + path.string());
        text = std::move(buffer).str();
    }

    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path.string() + " is not JSON: " + e.what());
    }
    // SaveData() accepts any JSON value, but what is to be loaded again has to be an array.
    if (!value.is_array()) throw std::runtime_error(path.string() + " does not hold a JSON array");
    return value;
}

}  // namespace vantor::StorageUtilities
