#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantor {

// When SDL opens the window, libX11 reads and parses the locale's whole
// compose table (half a megabyte of text for UTF-8) for its input method:
// about 9 ms of CPU, a third of what SDL's start costs. It can keep the
// parsed table in a cache folder instead, but only in one that exists (it
// never makes one) and never for root. While the window opens, this points
// libX11 at a folder in the data folder (XCOMPOSECACHE), unless the person
// has a cache of their own (~/.compose-cache) or has chosen one; the
// variable is taken back out afterwards, so that programs the game starts
// do not inherit it. Compose keys work as before: the cache holds the same
// table, and libX11 parses the file again when it is newer or a day has
// passed.
class ComposeCache {
public:
    struct Situation {
        bool root = false;                   // libX11 uses no user cache for root
        std::optional<std::string> chosen;   // XCOMPOSECACHE as set before
        std::filesystem::path home;          // empty: no HOME
        std::filesystem::path dataDir;
    };
    // The folder to offer libX11, made (owner only) if missing; none when
    // libX11 would not use it or already has one.
    static std::optional<std::filesystem::path> folderFor(const Situation& situation);

    // Sets the variable for this process when folderFor gives a folder.
    // Call while no other thread runs; the destructor takes it out again
    // (also with no other thread reading the environment).
    explicit ComposeCache(const std::filesystem::path& dataDir);
    ~ComposeCache();
    ComposeCache(const ComposeCache&) = delete;
    ComposeCache& operator=(const ComposeCache&) = delete;

    static constexpr const char* kFolderName = "compose-cache";

private:
    bool set_ = false;
};

}  // namespace vantor
