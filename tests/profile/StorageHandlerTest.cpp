/*
 * Tests how StorageHandler keeps a JSON array in a named file: the round trip, replacing, a
 * missing folder, unusable content and refused names. The data folder is a static setting, so the
 * fixture points it at a temporary folder before each test and resets it afterwards. A file that
 * does not exist is an empty result, while one that exists but cannot be used is an exception.
 */
#include "tests/support/TempDir.h"
#include "profile/StorageHandler.h"

#include "engine/Log.h"
#include "engine/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace vantor {
namespace {

namespace fs = std::filesystem;
using StorageUtilities::StorageHandler;

class StorageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder lies one level inside the temporary one, so a name that climbs out with
        // "../" still lands where the test can look for it.
        fs::create_directories(folder_ / "inner");
        StorageHandler::setDataFolder(folder_ / "inner");
        Log::addSink(log_);
    }
    void TearDown() override {
        // The log sink and the folder are shared by the whole process, so both are undone here or
        // the next test would inherit them.
        Log::removeSink(log_);
        StorageHandler::setDataFolder({});
    }

    // Writes a file's bytes directly, past SaveData, to produce content that SaveData would not
    // write. The name and the ".bin" ending must match what LoadData opens.
    void writeRaw(const std::string& name, const std::string& text) {
        std::ofstream out(folder_ / "inner" / (name + ".bin"), std::ios::binary);
        out << text;
    }

    test::TempDir temp_;
    // This refers to temp_'s own path, so temp_ has to be declared, and therefore constructed,
    // first.
    const fs::path& folder_ = temp_.path();
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(StorageHandlerTest, MissingFileGivesNothingAndSavedArrayComesBack) {
    EXPECT_FALSE(StorageHandler::LoadData("App_Data").has_value());

    // The quotes inside the name check escaping, and the second entry has fewer keys than the
    // first, so the entries need not be alike.
    const nlohmann::json apps = nlohmann::json::array(
        {{{"App_Name", "Quiz \"Night\""}, {"Package_Name", "com.x.quiz"}}, {{"App_Name", "Ludo"}}});
    StorageHandler::SaveData(apps, "App_Data");

    EXPECT_TRUE(fs::is_regular_file(folder_ / "inner" / "App_Data.bin"));
    auto loaded = StorageHandler::LoadData("App_Data");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, apps);
}

TEST_F(StorageHandlerTest, SavingAgainReplacesTheFile) {
    // The long array goes first on purpose: if the shorter one only overwrote the start of the
    // file, leftover bytes would spoil the second load.
    StorageHandler::SaveData(nlohmann::json::array({1, 2, 3, 4, 5, 6, 7, 8}), "App_Data");
    StorageHandler::SaveData(nlohmann::json::array({"one"}), "App_Data");
    EXPECT_EQ(StorageHandler::LoadData("App_Data"), nlohmann::json::array({"one"}));
}

TEST_F(StorageHandlerTest, SaveCreatesAMissingDataFolder) {
    StorageHandler::setDataFolder(folder_ / "not" / "yet");
    StorageHandler::SaveData(nlohmann::json::array({1}), "App_Data");
    EXPECT_EQ(StorageHandler::LoadData("App_Data"), nlohmann::json::array({1}));
}

TEST_F(StorageHandlerTest, UnusableFileFailsTheLoad) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The first two cases are valid JSON but not arrays, so parsing alone is not enough to accept
    // a file. The empty file must fail too, unlike a missing one.
    const Case cases[] = {
        {"an object, not an array", R"({"App_Name":"Ludo"})"},
        {"a bare number", "42"},
        {"garbage", "\x01\x02 not json at all"},
        {"truncated JSON", R"([{"App_Name":"Lu)"},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw("App_Data", c.text);
        EXPECT_THROW(StorageHandler::LoadData("App_Data"), std::runtime_error);
    }
}

TEST_F(StorageHandlerTest, AFolderInPlaceOfTheFileFailsBothWays) {
    // A folder with the file's name exists but cannot be read or replaced as a file, so it must
    // not pass for a missing file.
    fs::create_directories(folder_ / "inner" / "App_Data.bin");
    EXPECT_THROW(StorageHandler::LoadData("App_Data"), std::runtime_error);
    EXPECT_THROW(StorageHandler::SaveData(nlohmann::json::array(), "App_Data"), std::runtime_error);
}

TEST_F(StorageHandlerTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // A file one level up, where "../outside" would land.
    const fs::path outside = folder_ / "outside.bin";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loop starts.
    std::ofstream(outside) << "[1]";

    for (const std::string name : {"../outside", "..", "a/b", "/etc/passwd", "x\\y", ""}) {
        SCOPED_TRACE(name);
        // The log is emptied for each name, so the message expected below must come from this name
        // and not from an earlier one.
        log_->clear();
        EXPECT_THROW(StorageHandler::SaveData(nlohmann::json::array({2}), name), std::invalid_argument);
        EXPECT_THROW(StorageHandler::LoadData(name), std::invalid_argument);
        EXPECT_TRUE(log_->contains(LogLevel::Error, "refused the file name"));
    }
    // The file outside still holds 1 and not the 2 that the loop tried to save, so no refused save
    // wrote to it before throwing.
    std::ifstream in(outside);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "[1]");
}

}  // namespace
}  // namespace vantor
