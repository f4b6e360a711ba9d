#include "frontend/EventWait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <thread>

namespace vantor {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// The loop's wait ends for a readable descriptor, however long it was
// allowed to sleep: one that missed it would keep this test from ending.
TEST(EventWaitTest, AReadableDescriptorEndsAnEndlessWait) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int other[2];
    ASSERT_EQ(pipe(other), 0);

    // Already readable when the wait begins.
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    EventWait::untilInput(nullptr, kForever, {other[0], ends[0]});

    // Made readable while it waits.
    char byte = 0;
    ASSERT_EQ(read(ends[0], &byte, 1), 1);
    std::thread writer([&] { EXPECT_EQ(write(other[1], "y", 1), 1); });
    EventWait::untilInput(nullptr, kForever, {other[0], ends[0]});
    writer.join();
    ASSERT_EQ(read(other[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');

    for (int fd : {ends[0], ends[1], other[0], other[1]}) close(fd);
}

}  // namespace
}  // namespace vantor
