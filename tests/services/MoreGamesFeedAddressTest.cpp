/*
 * Checks how the feed's address is put together from four environment variables or a feed.json in
 * the data folder, and which settings are refused. The fixture takes the four variables out of the
 * process environment and puts them back afterwards, so the machine's own settings cannot decide a
 * case. One table drives the single test: each row sets up the environment and file anew, asks
 * FeedAddress for an address, and compares its parts or looks for a logged error.
 */
#include "services/FeedAddress.h"

#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantor {
namespace {

constexpr const char* kVariables[] = {"VANTOR_FEED_URL", "VANTOR_FEED_HOST", "VANTOR_FEED_DEPLOYMENT",
                                      "VANTOR_FEED_SHEET"};

class MoreGamesFeedAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // need not survive a change to the environment. A variable that was not set gets no
            // entry in saved_, which TearDown takes as the sign to unset it again.
            if (const char* value = std::getenv(name)) saved_[name] = value;
            unsetenv(name);
        }
        Log::addSink(log_);
    }
    void TearDown() override {
        Log::removeSink(log_);
        for (const char* name : kVariables) {
            auto it = saved_.find(name);
            if (it != saved_.end()) setenv(name, it->second.c_str(), 1);
            else unsetenv(name);
        }
    }

    test::TempDir data_;
    std::map<std::string, std::string> saved_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(MoreGamesFeedAddressTest, TheAddressComesFromTheEnvironmentElseTheDataFolderFile) {
    const std::string script = "https://script.google.com/macros/s/AKfycb-x_1/exec?id=";
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        std::optional<std::string> file;
        std::optional<std::string> api;  // nothing: no address
        std::string sheet;
    };
    const Case cases[] = {
        {"nothing set", {}, std::nullopt, std::nullopt, ""},
        {"three parts",
         {{"VANTOR_FEED_HOST", "script.google.com"},
          {"VANTOR_FEED_DEPLOYMENT", "AKfycb-x_1"},
          {"VANTOR_FEED_SHEET", "1AbC-d_e"}},
         std::nullopt, script, "1AbC-d_e"},
        {"a whole address", {{"VANTOR_FEED_URL", "https://feeds.example.org/games.json"}}, std::nullopt,
         "https://feeds.example.org/games.json", ""},
        {"the environment wins over the file", {{"VANTOR_FEED_URL", "https://a.example/x"}},
         R"({"url": "https://b.example/y"})", "https://a.example/x", ""},
        {"the file's parts", {}, R"({"host": "script.google.com", "deployment": "AKfycb-x_1", "sheet": "S1"})", script,
         "S1"},
        {"the file's address", {}, R"({"url": "https://127.0.0.1:8443/feed"})", "https://127.0.0.1:8443/feed", ""},
        {"a host with a port", {}, R"({"host": "127.0.0.1:8443", "deployment": "d", "sheet": "s"})",
         "https://127.0.0.1:8443/macros/s/d/exec?id=", "s"},
        {"two parts of three", {{"VANTOR_FEED_HOST", "script.google.com"}, {"VANTOR_FEED_SHEET", "S1"}},
         std::nullopt, std::nullopt, ""},
        {"plain http", {{"VANTOR_FEED_URL", "http://script.google.com/x"}}, std::nullopt, std::nullopt, ""},
        {"an address with a blank", {{"VANTOR_FEED_URL", "https://a.example/x y"}}, std::nullopt, std::nullopt, ""},
        {"a host with a path", {}, R"({"host": "evil.example/x?", "deployment": "d", "sheet": "s"})", std::nullopt,
         ""},
        {"a host with a user", {}, R"({"host": "me@evil.example", "deployment": "d", "sheet": "s"})", std::nullopt,
         ""},
        {"a deployment that climbs", {}, R"({"host": "a.example", "deployment": "../x", "sheet": "s"})", std::nullopt,
         ""},
        {"a sheet with a query", {}, R"({"host": "a.example", "deployment": "d", "sheet": "s&x=1"})", std::nullopt,
         ""},
        {"a file that is not JSON", {}, "host = a.example", std::nullopt, ""},
        {"a file that is an array", {}, R"(["https://a.example"])", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one process and one folder, so leftovers of the previous row go first;
        // otherwise a VANTOR_FEED_URL set earlier would win over a later row's file.
        for (const char* name : kVariables) unsetenv(name);
        for (const auto& [name, value] : c.environment) setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove(data_.path() / "feed.json");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before fromSettings reads it.
        if (c.file) std::ofstream(data_.path() / "feed.json") << *c.file;
        log_->clear();

        const auto address = FeedAddress::fromSettings(data_.path());
        // A mismatch ends the test here, which keeps the dereference of c.api below valid.
        ASSERT_EQ(address.has_value(), c.api.has_value());
        if (address) {
            EXPECT_EQ(address->API, *c.api);
            EXPECT_EQ(address->ANDROID_ID, c.sheet);
            EXPECT_EQ(address->url(), *c.api + c.sheet);
        } else if (!c.environment.empty() || c.file) {
            EXPECT_TRUE(log_->contains(LogLevel::Error, "More games:")) << "a refused setting is logged";
        }
    }
}

}  // namespace
}  // namespace vantor
