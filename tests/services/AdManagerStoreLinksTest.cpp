/*
 * These tests press the menu's store buttons and check what would be started, what is refused and
 * what the player is told. In the fixture tests an opener set on StoreLinks records each argument
 * list in opened_ and answers with opens_, so no program runs. A failure known at once and one
 * reported later both reach the player as a toast after an engine frame. The last test uses no
 * fixture and spawns real programs, stepping an engine until a failure can be taken.
 */
#include "services/AdManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "platform/StoreLinks.h"
#include "services/AppSettings.h"
#include "scenes/ServiceObjects.h"
#include "tests/profile/ShownToasts.h"
#include "tests/support/WorkerWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The menu's store buttons, with an opener that records what it would start.
class AdManagerStoreLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        registerMessageTemplate();
        // StoreLinks holds the opener statically, so each SetUp puts in one that writes to this
        // fixture's own members.
        StoreLinks::setOpener([this](const std::vector<std::string>& argv) {
            opened_.push_back(argv);
            return opens_;
        });
        manager_ = engine_.addRoot(AdManager::makeObject())->getComponent<AdManager>();
    }
    void TearDown() override { Log::removeSink(log_); }

    Engine engine_;
    // Borrowed from the object added to engine_, so it is usable only while that root exists.
    AdManager* manager_ = nullptr;
    std::vector<std::vector<std::string>> opened_;
    bool opens_ = true;  // what the opener answers
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& t : testsupport::shownToasts(engine_)) out.push_back(t.text);
        return out;
    }
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(AdManagerStoreLinksTest, RateUsAndOtherAppsOpenTheStorePagesWithTheDesktopOpener) {
    AppSettings::storeUrl = "https://play.google.com/store/apps/details?id=com.vantorgames.vantor";
    AppSettings::publisherName = "Morvane Gaming Studio";
    EXPECT_EQ(AdManager::rateUsLink(), "market://details?id=com.vantorgames.vantor");
    EXPECT_EQ(AdManager::otherAppsLink(), "market://search?q=pub:Morvane+Gaming+Studio");

    manager_->RateUs();
    manager_->OtherApps();
    // The market links are turned into web pages before they reach the opener. Each argument is an
    // element of its own, and spaces in the publisher's name become plus signs.
    const std::vector<std::vector<std::string>> expected{
        {"xdg-open", "https://play.google.com/store/apps/details?id=com.vantorgames.vantor"},
        {"xdg-open", "https://play.google.com/store/search?q=pub:Morvane+Gaming+Studio&c=apps"}};
    EXPECT_EQ(opened_, expected);
}

TEST_F(AdManagerStoreLinksTest, APackageNameOutsideTheAllowedLettersIsRefusedAndLogged) {
    struct Case {
        std::string package;
        bool accepted;
    };
    // Letters of both cases, digits, dots and underscores pass. An empty name fails, as does one
    // with a space, a slash, a line break or a sign such as & or ;.
    const Case cases[] = {{"com.vantorgames.tarot", true}, {"Com_Game.2", true},   {"", false},
                          {"com.x;rm -rf ~", false},      {"com.x y", false},      {"com.x&c=1", false},
                          {"$(reboot)", false},           {"com/../../x", false},  {"com.x\nnext", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        // Both records are emptied for each case, or an earlier opening or refusal would count
        // towards this one.
        opened_.clear();
        log_->clear();
        EXPECT_EQ(StoreLinks::isValidPackageName(c.package), c.accepted);
        EXPECT_EQ(StoreLinks::openAppPage(c.package), c.accepted);
        EXPECT_EQ(opened_.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(log_->contains("StoreLinks: refused"), !c.accepted);
    }
}

TEST_F(AdManagerStoreLinksTest, OnlyStoreLinksAreOpened) {
    // Each link fails in its own way: a web address that is no store page, an empty package, a raw
    // space in the publisher, another scheme, and extra text after a good package name.
    for (const char* link : {"https://example.com", "market://details?id=", "market://search?q=pub:a b",
                             "file:///etc/passwd", "market://details?id=com.a --new-window"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(StoreLinks::open(link));
    }
    EXPECT_TRUE(opened_.empty());
}

// The store buttons can fail twice over: no opener can be started, or the
// one started gives up later (no browser). Both end in the same toast.
TEST_F(AdManagerStoreLinksTest, AStorePageThatDoesNotOpenSaysSo) {
    enum class Fault { None, NotStarted, GaveUpLater };
    for (const Fault fault : {Fault::None, Fault::NotStarted, Fault::GaveUpLater}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Toasts left by the round before are removed and a frame is run, because the check below
        // expects exactly one toast or none.
        for (const auto& root : engine_.roots())
            if (root->name() == "Message(Clone)") engine_.destroy(root.get());
        engine_.frame(0.02f);
        opens_ = fault != Fault::NotStarted;
        manager_->RateUs();
        if (fault == Fault::GaveUpLater) {
            EXPECT_TRUE(toasts().empty()) << "nothing is known yet";
            // The report comes from another thread, as it may while the game runs. The join makes
            // sure it has arrived before the next frame, which is the one that shows the toast.
            std::thread([] { StoreLinks::reportFailure("xdg-open exited with 3"); }).join();
        }
        engine_.frame(0.02f);
        if (fault == Fault::None)
            EXPECT_TRUE(toasts().empty());
        else
            EXPECT_EQ(toasts(), std::vector<std::string>{AdManager::kNoBrowser});
    }
}

// The desktop's opener itself: a program that starts and then exits with an
// error is reported once it has exited.
TEST(StoreLinksSpawnTest, AnOpenerThatExitsWithAnErrorIsReported) {
    Engine engine;
    // Failures are kept statically, so one left over from elsewhere would be mistaken for the one
    // awaited here.
    ASSERT_FALSE(StoreLinks::takeFailure());
    ASSERT_TRUE(StoreLinks::spawnDetached({"false"}));
    std::optional<std::string> failure;
    // Taking a failure also removes it, so the condition stores the text as it tests for it. A
    // second call after the wait would find nothing.
    ASSERT_TRUE(test::stepUntil(engine, [&] { return (failure = StoreLinks::takeFailure()).has_value(); }, 0.02f, 10));
    EXPECT_EQ(*failure, "false exited with 1");
    // Both programs start, but only the one with a non-zero exit may leave a report, so after one
    // is taken none remains.
    ASSERT_TRUE(StoreLinks::spawnDetached({"true"}));
    ASSERT_TRUE(StoreLinks::spawnDetached({"false"}));
    ASSERT_TRUE(test::stepUntil(engine, [&] { return (failure = StoreLinks::takeFailure()).has_value(); }, 0.02f, 10));
    EXPECT_FALSE(StoreLinks::takeFailure()) << "the opener that succeeded reports nothing";
    // A program that can't be found is known at once and shows in the return value, with no
    // waiting for an exit.
    EXPECT_FALSE(StoreLinks::spawnDetached({"vantor-no-such-opener"}));
}

}  // namespace
}  // namespace vantor
