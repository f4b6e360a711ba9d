/*
 * Picks the folder for the game's files from the override, the environment or the account
 * database, in that order, and creates it. Failures are logged, and the caller still gets a path.
 */
#include "engine/DataFolder.h"

#include "engine/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace vantor {

namespace {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path homeFolder() {
    if (auto home = environmentPath("HOME")) return *home;
    // Services and some launchers run without HOME; the account database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    // The error_code overload reports failure without throwing, so this last resort still returns.
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    Log::warning("Neither HOME nor the account database names a home folder; using " + current.string());
    return current;
}

std::filesystem::path chooseFolder(std::optional<std::filesystem::path> overrideDir) {
    // The override is used exactly as given, with no "vantor" folder appended; an empty one falls
    // through to the defaults.
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "vantor";
    return homeFolder() / ".local" / "share" / "vantor";
}

}  // namespace

std::filesystem::path DataFolder::resolve(std::optional<std::filesystem::path> overrideDir) {
    std::filesystem::path dir = chooseFolder(std::move(overrideDir));
    std::error_code ec;
    // A folder that already exists is not an error here, so ec is set only on a real failure.
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::error("Cannot create data folder " + dir.string() + ": " + ec.message());
    return dir;
}

std::filesystem::path DataFolder::settingsDatabase(const std::filesystem::path& dir) {
    return dir / "settings.db";
}

}  // namespace vantor
