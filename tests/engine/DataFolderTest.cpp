/*
 * Checks how the data folder is picked: an explicit override first, then XDG_DATA_HOME when it
 * holds an absolute path, then .local/share/vantor under HOME. Each test points HOME into a
 * temporary folder and logs to a fresh memory sink, so both the folders made and the errors logged
 * can be checked. The environment belongs to the whole process, so the fixture saves both
 * variables before SetUp and puts them back afterwards.
 */
#include "tests/support/TempDir.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantor {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Puts an environment variable back the way it was.
class EnvRestore {
public:
    // Keeps the pointer, not a copy, so the name must outlive this object, as the string literals
    // used here do. An unset variable leaves saved_ empty, which the destructor tells apart from
    // one set to "".
    explicit EnvRestore(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvRestore() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvRestore(const EnvRestore&) = delete;
    EnvRestore& operator=(const EnvRestore&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clearSinks();
        Log::addSink(log_);
        setenv("HOME", home().c_str(), 1);
    }
    void TearDown() override { Log::clearSinks(); }

    fs::path home() const { return dir_.path() / "home"; }
    fs::path homeData() const { return home() / ".local" / "share" / "vantor"; }

    // Members are built before SetUp runs and destroyed in reverse order, so both variables are
    // saved before HOME is overwritten and restored before the temporary folder goes.
    TempDir dir_;
    EnvRestore homeRestore_{"HOME"};
    EnvRestore xdgRestore_{"XDG_DATA_HOME"};
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(DataFolderTest, ChoosesFromTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;  // "@" stands for the test's own folder
        bool expectXdg;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "@/xdg", true},
        {"XDG_DATA_HOME unset", std::nullopt, false},
        {"XDG_DATA_HOME empty", "", false},
        {"XDG_DATA_HOME relative", "relative/data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xdg;
        if (c.xdg) {
            xdg = *c.xdg;
            if (xdg.rfind('@', 0) == 0) xdg = dir_.path().string() + xdg.substr(1);
            setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        const fs::path expected = c.expectXdg ? fs::path(xdg) / "vantor" : homeData();

        const fs::path resolved = DataFolder::resolve(std::nullopt);
        EXPECT_EQ(resolved, expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // Three cases share homeData(), so without this a later one could pass on a folder left by
        // an earlier one.
        fs::remove_all(expected);
    }
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(DataFolderTest, OverrideWinsOverTheEnvironment) {
    const fs::path xdg = dir_.path() / "xdg";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const fs::path custom = dir_.path() / "custom" / "data";

    const fs::path resolved = DataFolder::resolve(custom);
    EXPECT_EQ(resolved, custom);
    EXPECT_TRUE(fs::is_directory(custom));
    EXPECT_FALSE(fs::exists(xdg));
    EXPECT_FALSE(fs::exists(homeData()));

    // The settings database lands inside the chosen folder.
    { SqliteSettingsStore store(DataFolder::settingsDatabase(resolved)); }
    EXPECT_TRUE(fs::is_regular_file(custom / "settings.db"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsLoggedAndStillReturned) {
    // The temporary stream closes at the end of the statement, leaving a regular file where a
    // parent folder is needed, so making the folder below it fails whatever the user's
    // permissions.
    std::ofstream(dir_.path() / "a-file") << "x";
    const fs::path impossible = dir_.path() / "a-file" / "vantor";

    EXPECT_EQ(DataFolder::resolve(impossible), impossible);
    EXPECT_EQ(log_->count(LogLevel::Error, impossible.string()), 1u);
}

}  // namespace
}  // namespace vantor
