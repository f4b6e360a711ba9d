// The recording output stands in for the sound device in every headless run,
// which may play thousands of games in one engine: what it keeps is bounded.

#include "engine/AudioClip.h"
#include "engine/RecordingAudioOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Only the name is filled in. The number in it identifies each play when the recorded list is
// compared.
AudioClip clip(int n) {
    AudioClip c;
    c.name = "sfx/" + std::to_string(n);
    return c;
}

TEST(RecordingAudioOutputTest, KeepsTheLatestPlaysInOrderAndCountsThemAll) {
    struct Case {
        int played;
        std::vector<std::string> kept;
    };
    // With room for three, the cases go from empty through partly and exactly full to overflowing.
    // The fourth play pushes out "sfx/0", the oldest.
    const Case cases[] = {
        {0, {}},
        {2, {"sfx/0", "sfx/1"}},
        {3, {"sfx/0", "sfx/1", "sfx/2"}},
        {4, {"sfx/1", "sfx/2", "sfx/3"}},
        {10, {"sfx/7", "sfx/8", "sfx/9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        RecordingAudioOutput out(3);
        for (int i = 0; i < c.played; ++i) out.play(clip(i), 0.5f);
        EXPECT_EQ(out.plays(), c.kept);
        // The total also counts plays that were pushed out: ten played, three kept.
        EXPECT_EQ(out.total(), static_cast<std::uint64_t>(c.played));
        for (const auto& p : out.entries()) EXPECT_EQ(p.volume, 0.5f);
    }
}

TEST(RecordingAudioOutputTest, ClearForgetsPlaysAndTheCount) {
    RecordingAudioOutput out(2);
    // Five plays into room for two, so clear() meets a recording that has already dropped entries.
    for (int i = 0; i < 5; ++i) out.play(clip(i), 1);
    out.clear();
    EXPECT_TRUE(out.plays().empty());
    EXPECT_EQ(out.total(), 0u);
    out.play(clip(7), 1);
    // The new play must stand alone, with no leftover beside it.
    EXPECT_EQ(out.plays(), std::vector<std::string>{"sfx/7"});
}

TEST(RecordingAudioOutputTest, ALongRunKeepsNoMoreThanItsCapacity) {
    RecordingAudioOutput out;
    const std::size_t many = RecordingAudioOutput::kDefaultCapacity * 20;
    for (std::size_t i = 0; i < many; ++i) out.play(clip(static_cast<int>(i)), 1);
    EXPECT_EQ(out.entries().size(), RecordingAudioOutput::kDefaultCapacity);
    EXPECT_EQ(out.total(), many);
    // Being bounded is not enough: the newest play has to be among those kept.
    EXPECT_EQ(out.entries().back().clip, "sfx/" + std::to_string(many - 1));
}

}  // namespace
}  // namespace vantor
