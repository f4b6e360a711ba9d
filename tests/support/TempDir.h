#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace vantor::test {

// A fresh folder under the system's temporary folder, named after the running
// test and removed with everything in it when the test ends.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        std::string name = "vantor-";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string label = info ? std::string(info->test_suite_name()) + "-" + info->name() : "test";
        for (char c : label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        name.append("-").append(std::to_string(getpid())).append("-").append(std::to_string(++counter));
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vantor::test
