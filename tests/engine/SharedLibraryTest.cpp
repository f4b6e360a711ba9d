// Libraries opened while the program runs: a missing file or function is a
// reason to report, not a crash.

#include "engine/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vantor {
namespace {

TEST(SharedLibraryTest, OpensALibraryAndFindsItsFunctions) {
    SharedLibrary lib;
    std::string problem;
    ASSERT_TRUE(lib.open("libc.so.6", problem)) << problem;
    std::size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(lib.bind("strlen", length, problem)) << problem;
    EXPECT_EQ(length("vantor"), 6u);

    int (*missing)() = nullptr;
    EXPECT_FALSE(lib.bind("vantor_no_such_function", missing, problem));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(problem, "libc.so.6 has no vantor_no_such_function");
}

TEST(SharedLibraryTest, AMissingLibraryIsReportedAndBindsNothing) {
    SharedLibrary lib;
    std::string problem;
    EXPECT_FALSE(lib.open("libvantor-not-installed.so.9", problem));
    EXPECT_NE(problem.find("cannot load libvantor-not-installed.so.9"), std::string::npos) << problem;
    int (*f)() = nullptr;
    EXPECT_FALSE(lib.bind("strlen", f, problem));
    EXPECT_EQ(f, nullptr);
}

}  // namespace
}  // namespace vantor
