/*
 * Checks when a compose cache folder is offered to libX11 and that it ends up closed to everyone
 * but its owner. Each situation is handed over as plain data, and the folders it names lie in a
 * temporary directory. The first test walks a table of situations, the second starts from a folder
 * with open permissions.
 */
#include "frontend/ComposeCache.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantor {
namespace {

namespace fs = std::filesystem;

TEST(ComposeCacheTest, AFolderIsOfferedOnlyWhereLibX11WouldUseItAndHasNoneYet) {
    test::TempDir dir;
    const fs::path home = dir.path() / "home";
    const fs::path homeWithCache = dir.path() / "home-with-cache";
    fs::create_directories(home);
    fs::create_directories(homeWithCache / ".compose-cache");
    const fs::path data = dir.path() / "data";
    // A regular file, used below as a data folder beneath which no folder can be created.
    std::ofstream(dir.path() / "a-file") << "x";

    struct Case {
        const char* what;
        ComposeCache::Situation situation;
        bool offered;
    };
    // The cases share one data folder, which does not exist at first: the first offered case has
    // it created along with the cache folder, and later ones find both in place.
    const Case cases[] = {
        {"an ordinary person", {false, std::nullopt, home, data}, true},
        {"no HOME", {false, std::nullopt, {}, data}, true},
        {"an empty XCOMPOSECACHE", {false, std::string(), home, data}, true},
        {"root, for whom libX11 keeps no cache", {true, std::nullopt, home, data}, false},
        {"a cache folder chosen already", {false, std::string("/somewhere"), home, data}, false},
        {"the person's own ~/.compose-cache", {false, std::nullopt, homeWithCache, data}, false},
        {"a data folder that cannot hold folders", {false, std::nullopt, home, dir.path() / "a-file"}, false},
        {"no data folder", {false, std::nullopt, home, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = ComposeCache::folderFor(c.situation);
        ASSERT_EQ(folder.has_value(), c.offered);
        if (!folder) continue;
        EXPECT_EQ(*folder, data / ComposeCache::kFolderName);
        ASSERT_TRUE(fs::is_directory(*folder));
        // libX11 ignores a folder that others may write to.
        EXPECT_EQ(fs::status(*folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

TEST(ComposeCacheTest, AFolderOthersMayWriteToIsClosedAgain) {
    test::TempDir dir;
    const fs::path folder = dir.path() / ComposeCache::kFolderName;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    // The folder starts as 0777 and must come back as 0700, still offered rather than refused.
    ASSERT_EQ(ComposeCache::folderFor({false, std::nullopt, {}, dir.path()}), folder);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace vantor
