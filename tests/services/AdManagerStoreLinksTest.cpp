/*
 * Checks how the menu's store buttons turn the app settings into links, and which package names
 * and links are refused. A press on AdManager ends in the StoreLinks opener, which here stores the
 * argument list in opened_ instead of starting a program. The tests compare that list with the
 * expected commands and read log_ for refusals.
 */
#include "services/AdManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "platform/StoreLinks.h"
#include "services/AppSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

// The menu's store buttons, with an opener that records what it would start.
class AdManagerStoreLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::addSink(log_);
        StoreLinks::setOpener([this](const std::vector<std::string>& argv) {
            opened_.push_back(argv);
            return true;
        });
        manager_ = engine_.addRoot(AdManager::makeObject())->getComponent<AdManager>();
    }
    void TearDown() override { Log::removeSink(log_); }

    Engine engine_;
    AdManager* manager_ = nullptr;
    std::vector<std::vector<std::string>> opened_;
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(AdManagerStoreLinksTest, RateUsAndOtherAppsOpenTheStorePagesWithTheDesktopOpener) {
    AppSettings::storeUrl = "https://play.google.com/store/apps/details?id=com.vantorgames.vantor";
    AppSettings::publisherName = "Morvane Gaming Studio";
    // The link methods give the market form with spaces written as plus signs; the opener below
    // receives the matching https page instead.
    EXPECT_EQ(AdManager::rateUsLink(), "market://details?id=com.vantorgames.vantor");
    EXPECT_EQ(AdManager::otherAppsLink(), "market://search?q=pub:Morvane+Gaming+Studio");

    manager_->RateUs();
    manager_->OtherApps();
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
    // Letters of both cases, digits, dots and underscores occur in the accepted names. The others
    // are empty or hold a space, newline, slash or shell character.
    const Case cases[] = {{"com.vantorgames.tarot", true}, {"Com_Game.2", true},   {"", false},
                          {"com.x;rm -rf ~", false},      {"com.x y", false},      {"com.x&c=1", false},
                          {"$(reboot)", false},           {"com/../../x", false},  {"com.x\nnext", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        // Both records are emptied so that the counts below belong to this name alone.
        opened_.clear();
        log_->clear();
        EXPECT_EQ(StoreLinks::isValidPackageName(c.package), c.accepted);
        EXPECT_EQ(StoreLinks::openAppPage(c.package), c.accepted);
        EXPECT_EQ(opened_.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(log_->contains("StoreLinks: refused"), !c.accepted);
    }
}

TEST_F(AdManagerStoreLinksTest, OnlyStoreLinksAreOpened) {
    // The market links fail for their content: an empty package name, a raw space in the search,
    // and extra text after a valid name.
    for (const char* link : {"https://example.com", "market://details?id=", "market://search?q=pub:a b",
                             "file:///etc/passwd", "market://details?id=com.a --new-window"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(StoreLinks::open(link));
    }
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace vantor
