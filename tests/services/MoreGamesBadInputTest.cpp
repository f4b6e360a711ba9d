/*
 * Feeds damaged lists, entries and icon files to the More Games pop-up and checks what it still
 * shows. A test puts answers on the local server, selects a sheet, opens the pop-up and sets
 * startLoading; it then steps the engine until the log or the disk shows the result. Request
 * counts on the server tell what was asked for, and entries and files tell what was kept. The
 * loading flags are static, so they are set right before the steps that should act on them.
 */
#include "tests/services/MoreGamesFixture.h"

#include "engine/Button.h"
#include "engine/Text.h"

#include <random>

namespace vantor {
namespace {

using test::TestResponse;

class MoreGamesBadInputTest : public test::MoreGamesFixture {};

TEST_F(MoreGamesBadInputTest, ABodyThatIsNotAFeedBuildsNothingAndNothingMoreIsSent) {
    // 20000 arrays inside each other, closed properly, so the depth is the problem and not the
    // syntax. A parser that calls itself for each level could run out of stack on it.
    std::string deep = "{\"Sheet1\":";
    deep += std::string(20000, '[') + std::string(20000, ']') + "}";
    std::string binary(300000, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (char& c : binary) c = static_cast<char>(random());

    struct Case {
        const char* what;
        std::string body;
    };
    // The cases range from no JSON at all, through JSON of the wrong shape, to a correct feed that
    // is too long. In the last one the padding alone is as long as the cap, so the text around it
    // pushes the body over.
    const Case cases[] = {
        {"an empty body", ""},
        {"plain text", "Service temporarily unavailable"},
        {"an array", "[{\"App_Name\":\"x\"}]"},
        {"an object without Sheet1", "{\"Sheet2\":[]}"},
        {"Sheet1 spelt otherwise", "{\"sheet1\":[]}"},
        {"Sheet1 an object", "{\"Sheet1\":{\"App_Name\":\"x\"}}"},
        {"Sheet1 a text", "{\"Sheet1\":\"[]\"}"},
        {"cut off", "{\"Sheet1\":[{\"App_Name\":\"Game"},
        {"nested 20000 deep", deep},
        {"random bytes", binary},
        {"over the 1 MiB cap", "{\"Sheet1\":[],\"pad\":\"" + std::string(MoreGames::kMaxFeedBytes, 'x') + "\"}"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a sheet name of its own, so the server's request count starts from zero
        // for it.
        const std::string sheet = "case" + std::to_string(index++);
        TestResponse r;
        r.body = c.body;
        server_.answer(feedTarget(sheet), r);
        setSheet(sheet);
        log_->clear();
        openPopUp();
        MoreGames::startLoading = true;

        ASSERT_TRUE(stepUntil([&] { return log_->contains("the feed is refused"); }));
        // These further steps give a retry the time to show up; the count must still be one
        // afterwards.
        step(100);
        EXPECT_EQ(server_.requests(feedTarget(sheet)), 1);
        EXPECT_EQ(entries(), 0u);
        // The request stays marked as made after a refusal, while the list counts as neither
        // visible nor loaded.
        EXPECT_TRUE(moreGames()->isRequested);
        EXPECT_FALSE(moreGames()->isVisible);
        EXPECT_FALSE(spinnerShown());
        EXPECT_FALSE(MoreGames::isLoaded);
        // A refused body must not be stored, or a later run could read it as the saved list.
        EXPECT_FALSE(std::filesystem::exists(StorageUtilities::StorageHandler::pathFor("App_Data")));
    }
}

TEST_F(MoreGamesBadInputTest, TheFeedParserSurvivesAnyDamageToAFeed) {
    nlohmann::json apps = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) apps.push_back(app(i));
    const std::string good = nlohmann::json{{"Sheet1", apps}}.dump();
    nlohmann::json parsed;
    ASSERT_TRUE(MoreGames::parseFeed(good, parsed));
    EXPECT_EQ(parsed["Sheet1"].size(), 4u);

    std::mt19937 random(3);
    int accepted = 0;
    // The rounds take turns with three kinds of damage: one byte overwritten, the end cut off, or
    // 1 to 40 copies of a bracket, brace, quote or backslash inserted.
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = good;
        switch (round % 3) {
            case 0: damaged[random() % damaged.size()] = static_cast<char>(random()); break;
            case 1: damaged.resize(random() % damaged.size()); break;
            default: damaged.insert(random() % damaged.size(), std::string(1 + random() % 40, "[{\"\\"[random() % 4]));
        }
        nlohmann::json out;
        if (MoreGames::parseFeed(damaged, out)) {
            ++accepted;
            // Whatever the parser accepts must have the shape that its callers index into, an
            // object with an array under Sheet1.
            ASSERT_TRUE(out.is_object());
            ASSERT_TRUE(out["Sheet1"].is_array());
        }
    }
    EXPECT_GT(accepted, 0);  // damage inside a text still leaves a feed
    // A cut always removes at least the closing brace, so the 667 shortened feeds cannot pass and
    // at most 1333 of the 2000 can.
    EXPECT_LT(accepted, 2000);
}

TEST_F(MoreGamesBadInputTest, BadEntriesAreShownAsFarAsTheyAreSafe) {
    // Icon 3 is answered with a web page, so the download succeeds but the content is no picture.
    TestResponse page;
    page.body = "<html>not a picture</html>";
    page.contentType = "text/html";
    server_.answer(iconTarget(3), page);
    serveIcon(1);  // would be served, but its address is not https
    serveIcon(2);
    serveIcon(4);
    const std::string plainIcon = "http://127.0.0.1:" + std::to_string(server_.port()) + iconTarget(1);

    nlohmann::json apps = nlohmann::json::array();
    apps.push_back(app(0));  // icon 0 is not served: 404
    apps.push_back({{"App_Name", "Plain"}, {"Package_Name", "com.maker.plain"}, {"Image", plainIcon}});
    // Only the package name is bad here; the icon address is good, to show that the two are judged
    // separately.
    apps.push_back({{"App_Name", "Shell"}, {"Package_Name", "com.x;rm -rf ~"}, {"Image", server_.url(iconTarget(2))}});
    apps.push_back(app(3));
    apps.push_back({{"App_Name", 1234}, {"Package_Name", 98765}, {"Image", server_.url(iconTarget(4))}});
    apps.push_back("not an entry");
    apps.push_back({{"Package_Name", "com.maker.nameless"}});
    server_.answer(feedTarget("bad"), feed(apps));
    setSheet("bad");
    openPopUp();
    MoreGames::startLoading = true;

    // Waits for the outcome of the four icons that are asked for: two that fail and two that reach
    // the disk.
    ASSERT_TRUE(stepUntil([&] {
        return log_->contains("icon of entry 0 could not be fetched") && log_->contains("icon of entry 3 is not usable") &&
               iconOnDisk(2) && iconOnDisk(4);
    }));
    step(5);
    // Seven elements were sent and one is a plain text, which leaves six.
    ASSERT_EQ(entries(), 6u);  // the element that is not an object is left out
    EXPECT_TRUE(log_->contains("entry 5 of the list is not an object"));
    const SpritePtr standIn = templateIcon();

    // 0: the icon cannot be fetched: the template's icon, no file, the link works.
    EXPECT_EQ(entry(0)->appIcon->sprite, standIn);
    EXPECT_FALSE(std::filesystem::exists(iconFile(0)));
    EXPECT_TRUE(log_->contains(LogLevel::Error, "could not be fetched: HTTP error 404"));
    EXPECT_TRUE(entry(0)->hasStoreLink());
    // 1: not https, so never asked for.
    EXPECT_EQ(server_.requests(iconTarget(1)), 0);
    EXPECT_EQ(entry(1)->appIcon->sprite, standIn);
    EXPECT_TRUE(log_->contains("is not https; it is not fetched"));
    // 2: its icon shows, but its package name gets no store link.
    EXPECT_TRUE(shows(2, 2));
    EXPECT_FALSE(entry(2)->hasStoreLink());
    EXPECT_FALSE(entry(2)->storeButton->interactable);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "is shown without a store link"));
    // 3: a page instead of a picture: the template's icon, no file.
    EXPECT_EQ(entry(3)->appIcon->sprite, standIn);
    EXPECT_FALSE(std::filesystem::exists(iconFile(3)));
    // 4: numbers are taken in their text form.
    EXPECT_EQ(entry(4)->appName->text, "1234");
    EXPECT_EQ(entry(4)->packageName, "98765");
    EXPECT_TRUE(shows(4, 4));
    // 6, placed after 4 since 5 was left out: no name, no icon address.
    EXPECT_EQ(entry(5)->id, 6);
    EXPECT_EQ(entry(5)->appName->text, "");
    EXPECT_EQ(entry(5)->appIcon->sprite, standIn);

    showPopUp();
    // The disabled button refuses the press. OnClick is then called directly, to show that the
    // entry itself also opens nothing without a store link.
    EXPECT_FALSE(content()->child(2)->getComponent<Button>()->press());
    entry(2)->OnClick();
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(content()->child(0)->getComponent<Button>()->press());
    ASSERT_EQ(opened_.size(), 1u);
    // The address is the last argument of the recorded command. Entry 0 opens its page although
    // its icon failed.
    EXPECT_EQ(opened_[0].back(), "https://play.google.com/store/apps/details?id=com.maker.game0");
}

TEST_F(MoreGamesBadInputTest, AnIconFileThatIsNotAPngIsReplacedByAFreshDownload) {
    // Stored from an earlier run: the list, a broken icon 0 and a good icon 1.
    StorageUtilities::StorageHandler::SaveData(nlohmann::json::array({app(0), app(1)}), "App_Data");
    std::ofstream(iconFile(0), std::ios::binary) << "GIF89a and then some";
    // Picture 9 differs from the picture the server offers for icon 1, so the one on screen
    // reveals where it came from.
    const auto red = *Png::encode(iconPicture(9));
    std::ofstream(iconFile(1), std::ios::binary).write(reinterpret_cast<const char*>(red.data()),
                                                        static_cast<std::streamsize>(red.size()));
    serveIcon(0);
    serveIcon(1);
    setSheet("stored");
    openPopUp();
    // Marks the list as already loaded, so the stored one is used and the feed is not requested,
    // as the last check confirms.
    MoreGames::isLoaded = true;
    MoreGames::startLoading = true;

    // One step is enough to build both entries, since list and icons are read from disk.
    step();
    ASSERT_EQ(entries(), 2u);
    EXPECT_TRUE(log_->contains("is not a usable PNG"));
    // Icons are cached by position: entry 1 shows its file, not the server's picture.
    EXPECT_TRUE(shows(1, 9));
    // The broken file leaves the template's icon in place until the download arrives.
    EXPECT_EQ(entry(0)->appIcon->sprite, templateIcon());

    ASSERT_TRUE(stepUntil([&] { return iconOnDisk(0).has_value(); }));
    // The file itself must hold the new picture, so that the next run finds a usable icon.
    EXPECT_EQ(iconOnDisk(0)->rgba, iconPicture(0).rgba);
    EXPECT_TRUE(shows(0, 0));
    // Only the broken icon is downloaded, and only once; the good file causes no request.
    EXPECT_EQ(server_.requests(iconTarget(0)), 1);
    EXPECT_EQ(server_.requests(iconTarget(1)), 0);
    EXPECT_EQ(server_.requests(feedTarget("stored")), 0);
}

}  // namespace
}  // namespace vantor
