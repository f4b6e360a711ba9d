/*
 * Decides whether libX11 can be offered a cache folder and keeps it in the environment for the
 * object's lifetime. The constructor gathers the process's state into a Situation, folderFor
 * judges that and prepares the folder, and the destructor removes the variable only if the
 * constructor managed to set it.
 */
#include "frontend/ComposeCache.h"

#include "engine/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace vantor {

std::optional<std::filesystem::path> ComposeCache::folderFor(const Situation& situation) {
    // The refusals come before anything is created, so a declined situation leaves no new folder
    // behind.
    if (situation.root || situation.dataDir.empty()) return std::nullopt;
    // An XCOMPOSECACHE that is set but empty counts as no choice.
    if (situation.chosen && !situation.chosen->empty()) return std::nullopt;
    std::error_code ec;
    if (!situation.home.empty() && std::filesystem::is_directory(situation.home / ".compose-cache", ec))
        return std::nullopt;
    const std::filesystem::path folder = situation.dataDir / kFolderName;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::info("No cache for the keyboard's compose table in " + folder.string() + " (" + ec.message() + ")");
        return std::nullopt;
    }
    // libX11 takes only a folder that no one else may write to.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 ec);
    if (ec) return std::nullopt;
    return folder;
}

ComposeCache::ComposeCache(const std::filesystem::path& dataDir) {
    Situation s;
    // Differing effective and real ids mean a set-uid or set-gid start, which is treated like
    // root.
    s.root = geteuid() == 0 || geteuid() != getuid() || getegid() != getgid();
    if (const char* chosen = std::getenv("XCOMPOSECACHE")) s.chosen = chosen;
    if (const char* home = std::getenv("HOME")) s.home = home;
    s.dataDir = dataDir;
    if (const auto folder = folderFor(s)) set_ = setenv("XCOMPOSECACHE", folder->c_str(), 1) == 0;
}

ComposeCache::~ComposeCache() {
    if (set_) unsetenv("XCOMPOSECACHE");
}

}  // namespace vantor
