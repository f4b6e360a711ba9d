/*
 * Exercises the process-wide log front end together with its memory, file and stderr sinks. A
 * message goes to the registered sinks; with none registered, warnings and errors fall back to
 * stderr and info lines are dropped. The sink list is shared global state, so the fixture empties
 * it around each test. Text bound for stderr is collected by pointing descriptor 2 at a temporary
 * file, which has to be undone before the text is read back.
 */
#include "tests/support/TempDir.h"
#include "engine/FileLogSink.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/StderrLogSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;

using Entry = MemoryLogSink::Entry;

// Redirects file descriptor 2 into a temporary file for the lifetime of the object.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()) {
        // Text already buffered for the real stderr is pushed out first, or it would end up in the
        // capture.
        std::fflush(stderr);
        // dup2 closes whatever descriptor 2 referred to, so a duplicate keeps the original target
        // open for restore().
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        // Descriptor 2 must leave the temporary file before that file is closed. After finish()
        // this call does nothing.
        restore();
        std::fclose(file_);
    }
    // A copy would restore and close the same descriptor and file a second time.
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and returns what was written since construction. The rewind is needed
    // because the duplicated descriptor shares its file offset with file_, which stands at the end
    // after the writes.
    std::string finish() {
        restore();
        std::string text;
        std::rewind(file_);
        // c stays an int so that EOF differs from every byte value, 0xff included.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
        return text;
    }

private:
    // Runs at most once per capture, with saved_ as the marker. The flush comes before dup2 so
    // that buffered text still lands in the temporary file.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    // Negative means that there is nothing to restore.
    int saved_ = -1;
};

using test::TempDir;

// Opens a new stream on each call, so it sees only what a sink has already handed to the system,
// not what sits in the sink's own buffer.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogTest : public testing::Test {
protected:
    // A sink left over from an earlier test would switch off the stderr fallback that some tests
    // rely on.
    void SetUp() override { Log::clearSinks(); }
    void TearDown() override { Log::clearSinks(); }
};

TEST_F(LogTest, WithoutSinksWarningsAndErrorsReachStderrAndInfoIsDropped) {
    StderrCapture capture;
    Log::info("starting up");
    Log::warning("theme missing, using the default");
    Log::error("Settings database x is damaged");
    EXPECT_EQ(capture.finish(),
              "[warning] theme missing, using the default\n[error] Settings database x is damaged\n");
}

TEST_F(LogTest, RegisteredSinksTakeOverFromStderrAndReceiveEveryLevel) {
    auto sink = std::make_shared<MemoryLogSink>();
    Log::addSink(sink);

    StderrCapture capture;
    Log::info("a");
    Log::warning("b");
    Log::error("c");
    Log::write(LogLevel::Warning, "d");
    EXPECT_EQ(capture.finish(), "");

    const std::vector<Entry> expected{
        {LogLevel::Info, "a"}, {LogLevel::Warning, "b"}, {LogLevel::Error, "c"}, {LogLevel::Warning, "d"}};
    EXPECT_EQ(sink->entries(), expected);
}

TEST_F(LogTest, EachSinkGetsEachLineOnceUntilRemoved) {
    auto first = std::make_shared<MemoryLogSink>();
    auto second = std::make_shared<MemoryLogSink>();
    Log::addSink(first);
    Log::addSink(second);
    // The single removeSink(first) below must be enough to stop delivery, so the repeated add may
    // not leave a second registration behind either.
    Log::addSink(first);  // already registered: must not double its lines
    Log::addSink(nullptr);

    Log::info("both");
    Log::removeSink(first);
    Log::info("second only");

    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(first->entries(), (std::vector<Entry>{{LogLevel::Info, "both"}}));
    EXPECT_EQ(second->entries(),
              (std::vector<Entry>{{LogLevel::Info, "both"}, {LogLevel::Info, "second only"}}));
}

TEST_F(LogTest, ClearingSinksBringsBackTheStderrFallback) {
    auto sink = std::make_shared<MemoryLogSink>();
    Log::addSink(sink);
    Log::clearSinks();

    StderrCapture capture;
    Log::error("after clear");
    Log::info("dropped");
    EXPECT_EQ(capture.finish(), "[error] after clear\n");
    // The test still holds the sink, so it can check that nothing was delivered after the clear.
    EXPECT_TRUE(sink->entries().empty());
}

// Writes to the sink directly, so info lines are printed too: dropping them belongs to the
// fallback in Log, not to this sink. An empty message still gives a tagged line.
TEST_F(LogTest, StderrSinkWritesOneTaggedLinePerMessage) {
    struct Case {
        LogLevel level;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {LogLevel::Info, "Coins: 250", "[info] Coins: 250\n"},
        {LogLevel::Warning, "low on coins", "[warning] low on coins\n"},
        {LogLevel::Error, "Exception :boom", "[error] Exception :boom\n"},
        {LogLevel::Info, "", "[info] \n"},
    };
    StderrLogSink sink;
    for (const Case& c : cases) {
        StderrCapture capture;
        sink.write(c.level, c.message);
        EXPECT_EQ(capture.finish(), c.expected) << c.message;
    }
}

// Duplicate messages count separately, and an empty search text matches each entry, which gives 4
// here. "oins: " finds 3 because it skips the letter whose case differs.
TEST_F(LogTest, MemorySinkSearchesMessagesBySubstring) {
    MemoryLogSink sink;
    sink.write(LogLevel::Error, "Settings database /a/settings.db is damaged");
    sink.write(LogLevel::Info, "Coins: 10");
    sink.write(LogLevel::Warning, "coins: 20");
    sink.write(LogLevel::Info, "Coins: 10");

    struct Case {
        const char* text;
        std::size_t count;
    };
    const Case cases[] = {
        {"is damaged", 1}, {"/a/settings.db", 1}, {"Coins: 10", 2},
        {"oins: ", 3},     {"Coins", 2},           // case matters
        {"absent", 0},     {"Coins: 10coins", 0},  // no match across entries
        {"", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sink.count(c.text), c.count) << '"' << c.text << '"';
        EXPECT_EQ(sink.contains(c.text), c.count > 0) << '"' << c.text << '"';
    }
    EXPECT_EQ(sink.count(LogLevel::Info, "oins"), 2u);
    EXPECT_TRUE(sink.contains(LogLevel::Error, "damaged"));
    EXPECT_FALSE(sink.contains(LogLevel::Warning, "damaged"));

    sink.clear();
    EXPECT_TRUE(sink.entries().empty());
    // Even the empty text needs an entry to match.
    EXPECT_FALSE(sink.contains(""));
}

TEST_F(LogTest, FileSinkAppendsFlushedLines) {
    TempDir dir;
    const fs::path path = dir.path() / "logs" / "vantor.log";
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // the sink opens the file. A sink that truncated on opening would lose it.
    std::ofstream(path) << "earlier run\n";

    {
        FileLogSink sink(path);
        ASSERT_TRUE(sink.isOpen());
        sink.write(LogLevel::Info, "one");
        // Read while the sink is still open: each line must already be on disk.
        EXPECT_EQ(readFile(path), "earlier run\n[info] one\n");
        sink.write(LogLevel::Error, "two");
        EXPECT_EQ(readFile(path), "earlier run\n[info] one\n[error] two\n");
    }
    {
        // Reopens the file after the first sink has closed it; the lines of both earlier writers
        // have to survive.
        auto sink = std::make_shared<FileLogSink>(path);
        Log::addSink(sink);
        Log::warning("three");
    }
    EXPECT_EQ(readFile(path), "earlier run\n[info] one\n[error] two\n[warning] three\n");
}

TEST_F(LogTest, FileSinkCreatesItsFolderAndSurvivesAnUnopenablePath) {
    TempDir dir;
    const fs::path nested = dir.path() / "a" / "b" / "game.log";
    FileLogSink created(nested);
    created.write(LogLevel::Info, "hello");
    EXPECT_EQ(readFile(nested), "[info] hello\n");

    // A regular file in the place of a folder makes the path impossible to open, whatever rights
    // the user has.
    std::ofstream(dir.path() / "plain-file") << "x";
    // Starts before the sink is built, so a complaint made on opening is caught as well as one
    // made on writing.
    StderrCapture capture;
    FileLogSink broken(dir.path() / "plain-file" / "game.log");
    broken.write(LogLevel::Error, "lost");
    const std::string complaint = capture.finish();
    EXPECT_FALSE(broken.isOpen());
    EXPECT_NE(complaint.find("plain-file"), std::string::npos) << complaint;
}

// One thread keeps changing the sink list while four others log through it. The kept sink stays
// registered throughout, so it must end up with all 4 * 500 = 2000 lines.
TEST_F(LogTest, ConcurrentWritersLoseNoLinesWhileSinksChange) {
    auto kept = std::make_shared<MemoryLogSink>();
    Log::addSink(kept);

    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop) {
            auto extra = std::make_shared<MemoryLogSink>();
            Log::addSink(extra);
            Log::removeSink(extra);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are already
        // running.
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log::info("writer " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& writer : writers) writer.join();
    // Set only after the writers are done, so the list can keep changing for as long as they
    // write.
    stop = true;
    churn.join();

    const std::vector<Entry> entries = kept->entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kLines));
    // Each writer's lines arrive whole and in the order it wrote them.
    std::vector<int> next(kThreads, 0);
    for (const Entry& entry : entries) {
        // "writer " is seven characters long, so index 7 holds the thread's digit. One digit is
        // enough while kThreads stays below ten.
        ASSERT_GT(entry.message.size(), 7u);
        const int t = entry.message[7] - '0';
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(entry.message, "writer " + std::to_string(t) + " line " + std::to_string(next[t]));
        ++next[t];
    }
}

}  // namespace
}  // namespace vantor
