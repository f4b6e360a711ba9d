/*
 * Follows the pop-up with the list of other games from the feed request to the finished entries,
 * using a local HTTPS server that counts requests. A test serves a sheet and names it, opens the
 * pop-up, sets the start flag and then steps the engine. The feed is fetched and stored under
 * App_Data, entries are built from it a few per frame, and their icons are downloaded alongside.
 * Failures lead to a growing pause, a message and a Retry button. The start and loaded flags are
 * static and survive a second opening, which is why the order of these calls decides between
 * fetching and building from the file.
 */
#include "tests/services/MoreGamesFixture.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Text.h"
#include "profile/DailyRewardManager.h"
#include "services/AppData.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace vantor {
namespace {

using test::TestResponse;

class MoreGamesTest : public test::MoreGamesFixture {
protected:
    // The pop-up fetches and builds the sheet of twelve, five a frame.
    void loadTwelve() {
        // The sheet must be served and named before the pop-up opens, because opening it fixes the
        // feed address. The start flag comes last and lets the next step send the request.
        serveApps("twelve", 12);
        setSheet("twelve");
        openPopUp();
        MoreGames::startLoading = true;

        step();
        EXPECT_TRUE(log_->contains("Requesting data"));
        EXPECT_TRUE(moreGames()->isRequested);
        EXPECT_TRUE(spinnerShown());

        // The wait ends in the first frame that has entries, so the checks below see the first
        // batch alone. Twelve entries arrive as 5, 5 and 2, which gives totals of 5, 10 and 12.
        ASSERT_TRUE(stepUntil([&] { return entries() > 0; }));
        ASSERT_EQ(entries(), 5u);
        EXPECT_FALSE(spinnerShown());
        EXPECT_TRUE(moreGames()->isVisible);
        // The whole list is already on disk while just five entries are built, so the file does
        // not depend on the building being finished.
        const auto stored = StorageUtilities::StorageHandler::LoadData("App_Data");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->size(), 12u);
        EXPECT_FALSE(MoreGames::isLoaded);
        step();
        ASSERT_EQ(entries(), 10u);
        EXPECT_FALSE(MoreGames::isLoaded);
        step();
        ASSERT_EQ(entries(), 12u);
        // The flag turns true with the last batch and not before, so it can be taken to mean that
        // the list is complete.
        EXPECT_TRUE(MoreGames::isLoaded);
        // Many more steps must not add entries or start the building again.
        step(50);
        ASSERT_EQ(entries(), 12u);
    }
};

TEST_F(MoreGamesTest, TwelveAppsAreBuiltFiveAFrameAndEveryIconIsStored) {
    // A failed ASSERT inside the helper leaves just the helper, so this wrapper is needed to end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(loadTwelve());
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i)->id, static_cast<int>(i));
        EXPECT_EQ(entry(i)->appName->text, "Game " + std::to_string(i));
        EXPECT_EQ(entry(i)->packageName, "com.maker.game" + std::to_string(i));
    }

    // Icons arrive independently of the entries, so the test waits until all twelve files exist
    // before comparing their pixels.
    ASSERT_TRUE(stepUntil([&] {
        for (int i = 0; i < 12; ++i)
            if (!iconOnDisk(i)) return false;
        return true;
    }));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(iconOnDisk(i)->rgba, iconPicture(i).rgba);
        EXPECT_TRUE(shows(static_cast<std::size_t>(i), i));
        // One request per icon: neither the building of later batches nor the extra steps fetched
        // one again.
        EXPECT_EQ(server_.requests(iconTarget(i)), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(iconFile(12)));
    EXPECT_EQ(server_.requests(feedTarget("twelve")), 1);
    EXPECT_EQ(log_->count("Requesting data"), 1u);
    EXPECT_EQ(log_->count("Setting Up More Games"), 1u);

    // Shown as the menu shows it, a tap on an entry opens its store page.
    showPopUp();
    ASSERT_TRUE(content()->child(7)->getComponent<Button>()->press());
    ASSERT_EQ(opened_.size(), 1u);
    // The last element of the recorded call is the address, built from the package name of the
    // entry that was tapped.
    EXPECT_EQ(opened_[0].back(), "https://play.google.com/store/apps/details?id=com.maker.game7");
}

TEST_F(MoreGamesTest, ASecondOpeningInTheSameRunBuildsFromTheFileInOneFrame) {
    ASSERT_NO_FATAL_FAILURE(loadTwelve());
    // Downloads still running would raise the request count later and spoil the comparison at the
    // end, so they are waited for first.
    ASSERT_TRUE(stepUntil([&] {
        for (int i = 0; i < 12; ++i)
            if (!iconOnDisk(i)) return false;
        return true;
    }));
    const int requestsBefore = server_.totalRequests();

    // The loaded flag is still true from the first opening, so this one reads the stored file. All
    // twelve entries appear in a single step, without the batches of five and without a request.
    openPopUp();
    EXPECT_EQ(entries(), 0u);
    step();
    ASSERT_EQ(entries(), 12u);
    EXPECT_TRUE(moreGames()->isVisible);
    EXPECT_FALSE(moreGames()->isRequested);
    EXPECT_FALSE(spinnerShown());
    for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(shows(i, static_cast<int>(i))) << i;  // from the files
    step(50);
    EXPECT_EQ(server_.totalRequests(), requestsBefore);
    EXPECT_EQ(log_->count("Requesting data"), 1u);
}

TEST_F(MoreGamesTest, AFailedRequestIsSentAgainAfterAPauseNotAtTheNextFixedStep) {
    serveApps("flaky", 2);
    TestResponse failure;
    failure.status = 503;
    // The failure is given once. The second request gets the regular answer with two entries.
    server_.answerOnce(feedTarget("flaky"), failure);
    setSheet("flaky");
    openPopUp();
    MoreGames::startLoading = true;

    ASSERT_TRUE(stepUntil([&] { return log_->contains("Error: "); }));
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Error: HTTP error 503"));
    const double failedAt = engine().time().unscaledTime();
    EXPECT_FALSE(moreGames()->isRequested);
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(moreGames()->failedTries(), 1);

    step(50);  // a second of play: still waiting
    EXPECT_EQ(log_->count("Requesting data"), 1u);
    EXPECT_EQ(server_.requests(feedTarget("flaky")), 1);

    ASSERT_TRUE(stepUntil([&] { return entries() == 2; }));
    // The first pause is 5 seconds with up to a fifth of jitter either way, so 0.8 times 5, or 4
    // seconds, is the shortest wait allowed.
    EXPECT_GE(engine().time().unscaledTime() - failedAt, 0.8 * MoreGames::kFirstRetrySeconds);
    EXPECT_EQ(server_.requests(feedTarget("flaky")), 2);
    EXPECT_EQ(log_->count("Requesting data"), 2u);
    EXPECT_EQ(log_->count("Error: "), 1u);
    // A success sets the count back to zero, so a later failure would begin with the short pause
    // again.
    EXPECT_EQ(moreGames()->failedTries(), 0);
}

TEST(MoreGamesRetry, ThePauseDoublesFromAFewSecondsToAFewMinutesWithAFifthOfJitter) {
    struct Case {
        int failedTries;
        double jitter;
        double seconds;
    };
    // Without jitter the pause is 5 seconds doubled for each failure after the first: 5 × 32 = 160
    // for the sixth, while the seventh would give 320 and is held to 300. The limit applies before
    // the jitter, so seven failures with full jitter give 300 × 1.2 = 360. The count of a million
    // shows that the doubling must not overflow.
    const Case cases[] = {
        {1, 0, 5}, {2, 0, 10}, {3, 0, 20}, {6, 0, 160}, {7, 0, 300}, {50, 0, 300}, {1000000, 0, 300},
        {1, 1, 6}, {1, -1, 4}, {7, 1, 360}, {7, -1, 240}, {3, 7, 24},  // jitter beyond [-1, 1] is held to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failedTries) + " " + std::to_string(c.jitter));
        EXPECT_DOUBLE_EQ(MoreGames::retryDelaySeconds(c.failedTries, c.jitter), c.seconds);
    }
}

// A server that answers 500, then one that is gone (connections refused):
// ten minutes of play send a handful of requests, each logged once.
TEST_F(MoreGamesTest, ADownServerGetsABoundedNumberOfRequestsInTenMinutes) {
    // This test has a server of its own because it is shut down halfway through.
    auto down = std::make_unique<test::TestHttpsServer>(certificate_);
    TestResponse failure;
    failure.status = 500;
    down->answer(feedTarget("down"), failure);
    // The feed file is written here so that it names this server's port.
    std::ofstream(data_.path() / "feed.json")
        << nlohmann::json{{"host", "127.0.0.1:" + std::to_string(down->port())},
                          {"deployment", kDeployment},
                          {"sheet", "down"}}
               .dump();
    openPopUp();
    MoreGames::startLoading = true;

    auto playFor = [&](double seconds) {
        const double end = engine().time().unscaledTime() + seconds;
        // A request in flight is waited for in real time, as a window would.
        while (engine().time().unscaledTime() < end) {
            if (moreGames()->isRequested) {
                const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (moreGames()->isRequested && std::chrono::steady_clock::now() < realEnd) {
                    // A frame of zero length lets the answer be handled without moving game time,
                    // so slow network traffic does not use up the simulated minutes.
                    engine().frame(0);
                    std::this_thread::yield();
                }
                // Inside the lambda a failed ASSERT ends playFor and not the whole test.
                ASSERT_FALSE(moreGames()->isRequested);
            }
            step();
        }
    };
    playFor(120);  // pauses of 5, 10, 20 and 40 s, each up to a fifth longer
    const int answered = down->totalRequests();
    // Ignoring jitter and frame steps, requests go out at about 0, 5, 15, 35 and 75 seconds, and
    // the next would come at 155. That makes five in the first 120 seconds, and the bound of 3 is
    // deliberately loose.
    EXPECT_GE(answered, 3);
    down.reset();  // nothing listens on the port any more
    playFor(480);

    const std::size_t attempts = log_->count("Requesting data");
    EXPECT_LT(attempts, 20u);
    EXPECT_GT(attempts, static_cast<std::size_t>(answered));  // the refused ones were tried too
    // Answered and refused requests alike must log exactly one error each, so the two counts have
    // to be equal.
    EXPECT_EQ(log_->count(LogLevel::Error, "Error: "), attempts);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "HTTP error 500"));
    EXPECT_EQ(entries(), 0u);
}

// Before the feed may start, and while it waits to try again, a timed wait
// is pending: a window that sleeps until its next deadline still sends the
// request on time.
TEST_F(MoreGamesTest, WaitingToStartOrToRetryKeepsADeadlineForAnIdleWindow) {
    serveApps("idle", 1);
    TestResponse failure;
    failure.status = 500;
    server_.answerOnce(feedTarget("idle"), failure);
    setSheet("idle");
    openPopUp();
    step();
    // The start flag is still off, so the pending wait is the poll for it, and it may be no longer
    // than one poll interval.
    auto deadline = engine().routines().secondsToNextDeadline();
    ASSERT_TRUE(deadline);
    EXPECT_LE(*deadline, MoreGames::kStartPollSeconds);

    MoreGames::startLoading = true;
    ASSERT_TRUE(stepUntil([&] { return moreGames()->failedTries() == 1; }));
    step(20);  // a wait begun before the failure has run out
    deadline = engine().routines().secondsToNextDeadline();
    ASSERT_TRUE(deadline);
    const double untilRetry = moreGames()->nextTryAt() - engine().time().unscaledTime();
    EXPECT_NEAR(*deadline, untilRetry, 0.05);
    // The shortest first pause is 4 seconds and the 20 steps use up 0.4 of them, so well over a
    // second must remain. A shorter deadline would mean that the feed is still polling and would
    // wake an idle window for nothing.
    EXPECT_GT(*deadline, 1.0);
}

// A feed of thousands of entries (under the size cap) builds the first
// hundred and fetches their icons a few at a time.
TEST_F(MoreGamesTest, AHugeFeedBuildsAHundredEntriesAndFetchesFewIconsAtATime) {
    nlohmann::json apps = nlohmann::json::array();
    // The 9000 entries repeat twelve apps, so serving twelve icons is enough to answer every icon
    // request.
    for (int i = 0; i < 9000; ++i) apps.push_back(app(i % 12));
    for (int i = 0; i < 12; ++i) serveIcon(i);
    server_.answer(feedTarget("huge"), feed(apps));
    setSheet("huge");
    openPopUp();
    MoreGames::startLoading = true;

    int mostAtOnce = 0;
    ASSERT_TRUE(stepUntil([&] {
        // The number of running downloads is sampled on each step, and the highest value seen is
        // compared with the limit afterwards.
        mostAtOnce = std::max(mostAtOnce, AppData::downloadsRunning());
        return MoreGames::isLoaded && AppData::downloadsRunning() == 0 && iconOnDisk(99);
    }));
    EXPECT_EQ(entries(), MoreGames::kMaxEntries);
    EXPECT_GE(mostAtOnce, 1);
    EXPECT_LE(mostAtOnce, AppData::kMaxDownloads);
    // One request for the feed and one for each of the 100 entries, 101 in all. Entries that share
    // an icon address still fetch it separately.
    EXPECT_EQ(server_.totalRequests(), 1 + static_cast<int>(MoreGames::kMaxEntries));
    // The list is cut before it is stored, so the file does not hold the other 8900 entries
    // either.
    EXPECT_EQ(StorageUtilities::StorageHandler::LoadData("App_Data")->size(), MoreGames::kMaxEntries);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "the feed has 9000 entries; the first 100 are kept"));
}

TEST_F(MoreGamesTest, NothingHappensUntilTheFeedMayStartAndTheDailyRewardLetsItStart) {
    serveApps("later", 3);
    setSheet("later");
    openPopUp();
    step(100);
    EXPECT_EQ(server_.totalRequests(), 0);
    EXPECT_FALSE(log_->contains("Requesting data"));

    // The test sets the daily reward's flag and leaves startLoading alone, so this flag must be
    // enough to let the feed begin.
    DailyRewardManager::moreGamesMayStart = true;
    ASSERT_TRUE(stepUntil([&] { return entries() == 3; }));
    EXPECT_EQ(server_.requests(feedTarget("later")), 1);
}

TEST_F(MoreGamesTest, WithoutNetworkAndWithoutTheFileNothingIsBuilt) {
    serveApps("offline", 3);
    setSheet("offline");
    NetworkReachability::setReachable(false);
    openPopUp();
    MoreGames::startLoading = true;
    step(10);
    // Being offline is checked anew on each step and starts no retry pause, which is why the
    // request goes out on the very next step once the network is back.
    EXPECT_EQ(log_->count("No Internet Available"), 10u);  // every fixed step
    EXPECT_EQ(entries(), 0u);
    EXPECT_FALSE(moreGames()->isRequested);
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(server_.totalRequests(), 0);
    EXPECT_FALSE(MoreGames::canFetch());

    // Back online, the next step asks.
    NetworkReachability::setReachable(true);
    EXPECT_TRUE(MoreGames::canFetch());
    step();
    EXPECT_EQ(log_->count("Requesting data"), 1u);
}

TEST_F(MoreGamesTest, OfflineWithTheFileTheListIsBuiltFromItWithoutARequest) {
    // The stored list is put in place before the pop-up opens. With the loaded flag set, it is
    // used as it stands and the feed is left alone.
    nlohmann::json apps = nlohmann::json::array({app(0), app(1), app(2)});
    StorageUtilities::StorageHandler::SaveData(apps, "App_Data");
    for (int i = 0; i < 3; ++i) serveIcon(i);
    setSheet("unused");
    NetworkReachability::setReachable(false);
    openPopUp();
    // What the menu does when it opens the pop-up offline with a stored list.
    MoreGames::isLoaded = true;
    MoreGames::startLoading = true;
    step();
    ASSERT_EQ(entries(), 3u);
    EXPECT_EQ(entry(2)->appName->text, "Game 2");
    EXPECT_EQ(server_.requests(feedTarget("unused")), 0);
}

TEST_F(MoreGamesTest, WithoutAFeedAddressNothingIsFetchedAndTheLogSaysSo) {
    serveApps("nowhere", 3);
    // No sheet has been named, so there is no address to fetch from. This is a different case from
    // being offline: the network is reachable, and the message about a missing connection must not
    // appear.
    openPopUp();
    EXPECT_EQ(moreGames()->url, "");
    EXPECT_TRUE(log_->contains("no feed address is set"));
    EXPECT_FALSE(MoreGames::canFetch());
    MoreGames::startLoading = true;
    step(20);
    EXPECT_EQ(server_.totalRequests(), 0);
    EXPECT_EQ(entries(), 0u);
    EXPECT_FALSE(log_->contains("Requesting data"));
    EXPECT_FALSE(log_->contains("No Internet Available"));
}

// "Quit Game" used to quit at once; now it only asks, through the menu's dialog.
TEST_F(MoreGamesTest, ThePopUpsButtonsCloseItAndAskBeforeQuitting) {
    openPopUp();
    int asked = 0;
    // The counter stands in for the menu's dialog. The pop-up has to call it and must not ask the
    // engine to quit.
    moreGames()->askToQuit = [&asked] { ++asked; };
    step();
    EXPECT_FALSE(d().clickable("MoreGamesCloseButton")) << "it comes closed";
    showPopUp();
    ASSERT_TRUE(d().click("MoreGamesCloseButton"));
    auto* group = popUp_->getComponent<CanvasGroup>();
    // Closing hides the pop-up through its canvas group and does not destroy it. Both flags must
    // be off as well as the alpha, or an invisible pop-up would still take taps.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(d().clickable("MoreGamesExitButton"));

    showPopUp();
    ASSERT_TRUE(d().click("MoreGamesExitButton"));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(engine().quitRequested());

    // Without a dialog to ask through, it stays.
    moreGames()->askToQuit = nullptr;
    // Asking does not close the pop-up, so its exit button can be pressed again without showing it
    // first.
    ASSERT_TRUE(d().click("MoreGamesExitButton"));
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "no dialog to ask whether to leave"));
}

// A pop-up without a list says why, and its Retry asks the feed again at
// once (not after the pause between automatic tries); a list that comes
// takes the message away.
TEST_F(MoreGamesTest, WithoutAListThePopUpSaysWhyAndRetryFetchesAtOnce) {
    struct Case {
        const char* what;
        std::optional<TestResponse> firstAnswer;  // none: the device is offline at first
        const char* says;
    };
    TestResponse unavailable;
    unavailable.status = 503;
    TestResponse nonsense;
    // This answer keeps the default status, so it has to be rejected for its content and not for
    // an error code.
    nonsense.body = "<html>Service temporarily unavailable</html>";
    const Case cases[] = {
        {"a failed request", unavailable, MoreGames::kFailedText},
        {"a body that is not a feed", nonsense, MoreGames::kFailedText},
        {"an empty list", feed(nlohmann::json::array()), MoreGames::kEmptyText},
        {"offline", std::nullopt, MoreGames::kOfflineText},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new engine and loses the stored list. Otherwise the two entries from
        // the case before would be available and no message would appear.
        startEngine();
        std::filesystem::remove(StorageUtilities::StorageHandler::pathFor("App_Data"));
        // A sheet name of its own for each case makes the server's request count start at zero.
        const std::string sheet = "retry" + std::to_string(index++);
        serveApps(sheet, 2);
        // The bad answer is used up by the first request, so the fetch made by Retry receives the
        // two apps.
        if (c.firstAnswer) server_.answerOnce(feedTarget(sheet), *c.firstAnswer);
        setSheet(sheet);
        NetworkReachability::setReachable(c.firstAnswer.has_value());
        openPopUp();
        showPopUp();
        MoreGames::startLoading = true;
        EXPECT_EQ(moreGames()->status(), "");

        ASSERT_TRUE(stepUntil([&] { return !moreGames()->status().empty(); }));
        EXPECT_EQ(moreGames()->status(), c.says);
        EXPECT_EQ(d().text("MoreGamesStatus"), c.says);
        EXPECT_FALSE(spinnerShown());
        EXPECT_EQ(entries(), 0u);
        const int asked = server_.requests(feedTarget(sheet));
        // Offline, nothing was sent. In the other cases one request led to the message.
        EXPECT_EQ(asked, c.firstAnswer ? 1 : 0);

        if (!c.firstAnswer) {
            // Still offline: Retry says so again and sends nothing.
            ASSERT_TRUE(d().click("MoreGamesRetryButton")) << d().clickRefusal("MoreGamesRetryButton");
            step(5);
            EXPECT_EQ(moreGames()->status(), MoreGames::kOfflineText);
            EXPECT_EQ(server_.requests(feedTarget(sheet)), 0);
            NetworkReachability::setReachable(true);
        }
        const std::size_t sent = log_->count("Requesting data");
        ASSERT_TRUE(d().click("MoreGamesRetryButton")) << d().clickRefusal("MoreGamesRetryButton");
        // Three steps are 0.06 seconds of play, far less than the shortest automatic pause of 4
        // seconds, so a new request within them can come from the button alone.
        step(3);
        EXPECT_EQ(log_->count("Requesting data"), sent + 1) << "Retry does not wait out the pause";
        ASSERT_TRUE(stepUntil([&] { return entries() == 2; }));
        EXPECT_EQ(server_.requests(feedTarget(sheet)), asked + 1);
        EXPECT_EQ(moreGames()->status(), "");
        // The button disappears together with the message once there is a list.
        EXPECT_EQ(d().find("MoreGamesRetryButton"), nullptr);
    }
}

}  // namespace
}  // namespace vantor
