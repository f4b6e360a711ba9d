// The font service: a folder of its own first, fontconfig's folders after,
// a stand-in with the game's letters where the face is missing, and the
// player told once.

#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "frontend/FontLocator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;

TEST(FontLocatorNames, FaceNamesReadAsFamilyAndStyle) {
    // The capital inside "DejaVu" starts no new word, while those of "Sans", "Serif" and "Mono"
    // do, and the hyphen before the style becomes a space: "DejaVuSansMono-Bold" reads "DejaVu
    // Sans Mono Bold".
    const std::map<std::string, std::string> cases = {
        {"DejaVuSans", "DejaVu Sans"},
        {"DejaVuSans-Bold", "DejaVu Sans Bold"},
        {"DejaVuSerif-Bold", "DejaVu Serif Bold"},
        {"DejaVuSansMono-Bold", "DejaVu Sans Mono Bold"},
        {"LiberationSerif-BoldItalic", "Liberation Serif Bold Italic"},
    };
    for (const auto& [face, name] : cases) EXPECT_EQ(FontLocator::displayName(face), name) << face;
}

// Copies of the system's DejaVu faces under names of our own, in folders the
// cases pick from, so that nothing is found by its file name.
class FontLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontLocator system({});
        for (const auto& [face, copy] : std::map<std::string, std::string>{{"DejaVuSans", "a.ttf"},
                                                                           {"DejaVuSans-Bold", "b.ttf"},
                                                                           {"DejaVuSerif-Bold", "c.ttf"}}) {
            const auto found = system.find(face);
            ASSERT_TRUE(found && !found->substitute) << "this machine has no " << face << " (fonts-dejavu-core)";
            sources_[face] = found->file;
            copies_[face] = copy;
        }
    }
    // A folder holding copies of the given faces.
    fs::path folderWith(const std::string& name, const std::vector<std::string>& faces, bool ownNames = false) {
        const fs::path folder = dir_.path() / name;
        // Made even for an empty list of faces, which gives a case a folder that exists but holds
        // nothing. Within one test, copying the same face twice into a folder of the same name
        // would throw, as copy_file does not overwrite by default.
        fs::create_directories(folder);
        for (const auto& face : faces)
            fs::copy_file(sources_[face], folder / (ownNames ? face + ".ttf" : copies_[face]));
        return folder;
    }

    test::TempDir dir_;
    // Filled by SetUp for three faces, the only ones folderWith can copy: for another name
    // operator[] would insert an empty path and the copy would throw.
    std::map<std::string, fs::path> sources_;
    std::map<std::string, std::string> copies_;
};

TEST_F(FontLocatorTest, FindsEachFaceWhereverItIsAndStandsInForTheMissing) {
    // The expected file name tells the two sources apart when both hold the face:
    // "DejaVuSerif-Bold.ttf" can only come from the folder, "c.ttf" only from fontconfig's.
    // folderSet is separate from inFolder so that a folder that is set but empty can be tried as
    // well.
    struct Case {
        const char* what;
        std::vector<std::string> inFolder;  // VANTOR_FONT_DIR, by the faces' own names
        bool folderSet;
        std::vector<std::string> inFontconfig;  // under names of our own
        std::string face;
        std::string file;  // file name found; empty: none
        bool substitute;
    };
    const std::string serif = "DejaVuSerif-Bold", sans = "DejaVuSans", sansBold = "DejaVuSans-Bold";
    const std::vector<Case> cases = {
        {"the folder wins", {serif}, true, {serif}, serif, "DejaVuSerif-Bold.ttf", false},
        {"not in the folder: fontconfig's", {}, true, {serif}, serif, "c.ttf", false},
        {"fontconfig only", {}, false, {sans, sansBold}, sansBold, "b.ttf", false},
        {"the regular face, not the bold", {}, false, {sansBold, sans}, sans, "a.ttf", false},
        {"a missing bold: the regular stands in", {}, false, {sans}, sansBold, "a.ttf", true},
        {"a missing family: another stands in", {}, false, {sans}, serif, "a.ttf", true},
        {"no fonts at all", {}, true, {}, sans, "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A number per case keeps its folders and its cache apart from those of the cases before,
        // whose fonts could otherwise answer for this one.
        const std::string tag = std::to_string(n++);
        FontLocator::Options options;
        if (c.folderSet) options.folder = folderWith("own" + tag, c.inFolder, true);
        options.fontconfigFolders = {folderWith("fc" + tag, c.inFontconfig)};
        options.fontconfigCache = dir_.path() / ("cache" + tag);
        FontLocator fonts(options);
        auto log = std::make_shared<MemoryLogSink>();
        Log::addSink(log);
        const auto found = fonts.find(c.face);
        // Asked twice so that the counts of 1 below mean something: the second answer must name
        // the same file and log nothing more.
        const auto again = fonts.find(c.face);
        Log::removeSink(log);
        const std::string notice = fonts.takeNotice();
        if (c.file.empty()) {
            EXPECT_FALSE(found);
            EXPECT_EQ(log->count(LogLevel::Error, "fonts-dejavu-core"), 1u) << "said once";
            EXPECT_NE(notice.find(FontLocator::displayName(c.face) + ", its texts not drawn"), std::string::npos)
                << notice;
            // The checks below read through found, which is empty here.
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->file.filename(), c.file);
        EXPECT_EQ(found->substitute, c.substitute);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->file, found->file);
        if (c.substitute) {
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix.
            EXPECT_EQ(found->name.rfind("DejaVu Sans", 0), 0u) << found->name;
            EXPECT_NE(notice.find(FontLocator::displayName(c.face) + ", drawn in DejaVu Sans."), std::string::npos)
                << notice;
            EXPECT_NE(notice.find("fonts-dejavu-core"), std::string::npos) << notice;
            EXPECT_EQ(fonts.takeNotice(), "") << "the player is told once";
            EXPECT_EQ(log->count(LogLevel::Warning, "is missing; drawing its texts in"), 1u);
        } else {
            EXPECT_EQ(notice, "") << "nothing to tell";
        }
    }
}

TEST_F(FontLocatorTest, SeveralMissingFacesAreToldInOneNotice) {
    FontLocator::Options options;
    options.fontconfigFolders = {folderWith("fc", {"DejaVuSans"})};
    options.fontconfigCache = dir_.path() / "cache";
    FontLocator fonts(options);
    for (const char* face : {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSerif-Bold"})
        EXPECT_TRUE(fonts.find(face)) << face;
    const std::string notice = fonts.takeNotice();
    EXPECT_EQ(notice.rfind("2 fonts are missing", 0), 0u) << notice;
    EXPECT_NE(notice.find("fonts-dejavu-core"), std::string::npos) << notice;
    EXPECT_TRUE(fonts.find("DejaVuSansMono-Bold"));
    EXPECT_EQ(fonts.takeNotice(), "") << "told once, even of a face missed later";
}

}  // namespace
}  // namespace vantor
