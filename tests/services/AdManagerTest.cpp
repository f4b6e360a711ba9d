/*
 * Runs the advert manager in a headless engine against simulated house adverts and follows a
 * rewarded video or an interstitial from request through load and show to close. A test first
 * changes the provider's settings, then loads a scene, which creates the manager and sends the
 * first requests, and then steps simulated time until a log line or counter shows the state it
 * waits for. Results are read from the provider's load counters, the log, the advert screens and
 * the profile's coins. The provider, manager instance, data folder and wall clock are global
 * state, so the fixture sets up what it needs before any scene is loaded.
 */
#include "services/AdManager.h"

#include "engine/Button.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MemoryLogSink.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "match/GameController.h"
#include "platform/AdProvider.h"
#include "platform/HouseAdPanel.h"
#include "platform/HouseAdProvider.h"
#include "platform/HouseInterstitialAd.h"
#include "platform/NetworkReachability.h"
#include "profile/AchievementRecord.h"
#include "profile/FortuneWheelManager.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "scenes/FortuneWheelPanel.h"
#include "scenes/GameScene.h"
#include "scenes/ServiceObjects.h"
#include "tests/profile/ShownToasts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor {
namespace {

constexpr const char* kVideoScreen = "HouseRewardedVideo/AdScreen";
constexpr const char* kInterstitialScreen = "HouseInterstitial/AdScreen";

// The menu reduced to what the adverts touch: the advert manager and the
// wheel with its video offer. The house adverts are installed with a short
// load, so a test sees the whole cycle in a few simulated seconds.
class AdManagerTest : public ::testing::Test {
protected:
    // The order matters. The data folder must point at the temporary directory before loadProfile,
    // or the profile would come from somewhere else. The provider must be installed before a scene
    // creates the manager, because a manager that finds none installs one of its own.
    void SetUp() override {
        Log::addSink(log_);
        registerMessageTemplate();
        StorageUtilities::StorageHandler::setDataFolder(temp_.path());
        AdProvider::install(provider_);
        UserProfileManager::loadProfile();
        d_.registerScene("Menu", [](Scene& s) {
            s.add(AdManager::makeObject());
            // The wheel's video offer is wired to ShowAd(1), the variant that pays a free spin.
            // The callback looks up the instance when it is pressed, not when the panel is built.
            s.add(FortuneWheelPanel::build([] { AdManager::instance->ShowAd(1); }));
        });
        // A second scene that brings its own manager, used to check what happens when one already
        // exists.
        d_.registerScene("Other", [](Scene& s) { s.add(AdManager::makeObject()); });
    }
    // The sink, the data folder and the clock outlive the fixture, so they are put back here.
    // Otherwise the next test would start with this one's folder or time.
    void TearDown() override {
        Log::removeSink(log_);
        StorageUtilities::StorageHandler::setDataFolder({});
        WallClock::clear();
    }

    Engine& engine() { return d_.engine(); }
    AdManager& ads() { return *AdManager::instance; }
    double now() { return engine().time().realtimeSinceStartup(); }
    bool videoShown() { return d_.find(kVideoScreen) != nullptr; }
    // Used as a polling condition, so it checks the instance and the video for null before asking
    // whether the video is loaded.
    bool videoLoaded() { return AdManager::instance && ads().rewardBasedVideo && ads().rewardBasedVideo->isLoaded(); }
    std::string videoText(const char* part) { return d_.text(std::string(kVideoScreen) + "/" + part); }

    // A record for the video counter, as the quest list makes one.
    void trackVideoCounter() { engine().settings().setString("109", AchievementRecord{0, false}.toText()); }
    // Reads the progress back from the same settings key that trackVideoCounter fills with a
    // progress of 0.
    int videoCounter() { return AchievementRecord::parse(engine().settings().getString("109")).progress; }

    test::TempDir temp_;
    HeadlessDriver d_{EngineOptions{}, 0.05f};
    // The fixture keeps its own handle so that tests can change the settings and read the load
    // counters while the manager uses the provider. The load takes 0.5 seconds and the video 5,
    // which is where the countdown in the payout test starts.
    std::shared_ptr<HouseAdProvider> provider_ =
        std::make_shared<HouseAdProvider>(HouseAdProvider::Settings{0.5f, 5.0f, false});
    std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
};

TEST_F(AdManagerTest, FirstRewardedRequestGoesOutAtOnceAndTheNextNotBefore31Seconds) {
    provider_->settings.failLoads = true;  // every request fails, so the loader keeps asking
    ASSERT_TRUE(d_.loadScene("Menu"));
    ASSERT_EQ(provider_->rewardedLoads, 1);
    EXPECT_TRUE(log_->contains("New Rewarded Request Send"));
    EXPECT_TRUE(log_->contains("Request Rewarded Video"));
    // The stored time is on the realtimeSinceStartup clock, so it can be compared with now()
    // directly.
    const double firstRequest = AdManager::lastRewardedRequestedTime;

    ASSERT_TRUE(d_.runUntil([&] { return log_->contains("RewardVideoFailedToLoad"); }, 2));
    EXPECT_TRUE(log_->contains("Waiting For 30s Interval"));
    // This stops 0.05 seconds short of the 31 second mark, and the 0.2 seconds that follow carry
    // the clock past it to about 31.15. The second request therefore has to fall inside that
    // narrow window, although the log speaks of 30 seconds.
    ASSERT_TRUE(d_.runUntil([&] { return now() >= firstRequest + 30.95; }, 40));
    EXPECT_EQ(provider_->rewardedLoads, 1) << "a second request within 31 seconds";

    d_.runSeconds(0.2);
    EXPECT_EQ(provider_->rewardedLoads, 2);
}

TEST_F(AdManagerTest, AFailedInterstitialIsRequestedAgainAtOnceWithoutLimit) {
    provider_->settings.failLoads = true;
    ASSERT_TRUE(d_.loadScene("Menu"));
    ASSERT_EQ(provider_->interstitialLoads, 1);
    // The wait ends in the frame that logs the failure, so a count of 2 right afterwards means
    // that no further frame was needed for the retry.
    ASSERT_TRUE(d_.runUntil([&] { return log_->contains("interstitial ad failed to load"); }, 2));
    EXPECT_EQ(provider_->interstitialLoads, 2) << "the retry goes out in the frame of the failure";

    d_.runSeconds(10);
    // With a load of 0.5 seconds, ten seconds have room for about 20 failures and retries. The
    // bound of 15 leaves slack for loads that end on a frame boundary.
    EXPECT_GE(provider_->interstitialLoads, 15);
    EXPECT_FALSE(log_->contains("interstitial ad Loded"));

    // The change reaches the provider already in use, so the running chain of retries ends in a
    // success without a new scene or manager.
    provider_->settings.failLoads = false;
    ASSERT_TRUE(d_.runUntil([&] { return log_->contains("interstitial ad Loded"); }, 2));
    EXPECT_TRUE(ads().interstitial->isLoaded());
}

TEST_F(AdManagerTest, NoVideoLoadedShowsTheToastForTheNetworkStateAndPaysNothing) {
    provider_->settings.loadSeconds = 1000;  // the video never arrives
    struct Case {
        bool reachable;
        const char* toast;
    };
    for (const Case& c : {Case{true, "No video available right now"}, Case{false, "Please check your internet connection"}}) {
        SCOPED_TRACE(c.toast);
        NetworkReachability::setReachable(c.reachable);
        ASSERT_TRUE(d_.loadScene("Menu"));
        // Set after the scene has loaded, so that 700 is the known balance just before ShowAd and
        // any payment would show.
        UserProfileManager::setCoins(700);
        ads().ShowAd(2);
        d_.step();

        const auto toasts = testsupport::shownToasts(engine());
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0].text, c.toast);
        EXPECT_EQ(toasts[0].position, Toast::BOTTOM);
        EXPECT_EQ(toasts[0].seconds, 3.0f);
        EXPECT_FALSE(videoShown());
        EXPECT_EQ(UserProfileManager::Coins(), 700);
        d_.runSeconds(3.5);  // the toast goes before the next case
    }
}

// One row of the payout test: what ShowAd is called with, and what closing the finished video must
// change and log. Argument 2 pays 1000 coins and no spin, argument 1 a spin and no coins.
struct Payout {
    int ad;  // the ShowAd argument
    int coinsGained;
    bool spinGiven;
    const char* line;
};

class AdPayoutTest : public AdManagerTest, public ::testing::WithParamInterface<Payout> {};

TEST_P(AdPayoutTest, AVideoWatchedToItsEndPaysWhatItWasStartedFor) {
    const Payout& c = GetParam();
    WallClock::set({2024, 3, 5, 18, 0, 0});
    // The clock stands on the 5th of the month and the stored day is also 5, so the wheel treats
    // today's spin as used and its button starts disabled. Only then does an enabled button at the
    // end prove that the video gave the spin.
    engine().settings().setInt(FortuneWheelManager::LastDaySpin, 5);  // today's spin is used
    trackVideoCounter();
    ASSERT_TRUE(d_.loadScene("Menu"));
    UserProfileManager::setCoins(5000);
    ASSERT_TRUE(FortuneWheelManager::instance->TurnButton);
    ASSERT_FALSE(FortuneWheelManager::instance->TurnButton->interactable);
    ASSERT_TRUE(d_.runUntil([&] { return videoLoaded(); }, 2));

    ads().ShowAd(c.ad);
    d_.step();
    ASSERT_TRUE(videoShown());
    EXPECT_EQ(videoText("VideoCountdown"), "5");
    // After 2.5 of the 5 seconds, 2.5 remain and the label shows 3, so the countdown rounds up.
    d_.runSeconds(2.5);
    EXPECT_EQ(videoText("VideoCountdown"), "3");
    // Earning and paying are separate steps. The end of the countdown logs the completion, while
    // coins, spin and counter stay untouched until the close button is pressed.
    ASSERT_TRUE(d_.runUntil([&] { return videoText("VideoCountdown") == "Reward earned!"; }, 3));
    EXPECT_TRUE(log_->contains("Rewarded ad has completed. The user should be rewarded now."));
    EXPECT_EQ(UserProfileManager::Coins(), 5000) << "paid only once the video is closed";
    EXPECT_EQ(videoCounter(), 0);

    ASSERT_TRUE(d_.click(std::string(kVideoScreen) + "/AdCloseButton"));
    EXPECT_TRUE(log_->contains("RewardVideoClosed"));
    EXPECT_TRUE(log_->contains(c.line));
    EXPECT_EQ(UserProfileManager::Coins(), 5000 + c.coinsGained);
    EXPECT_EQ(FortuneWheelManager::instance->TurnButton->interactable, c.spinGiven);
    // The free spin enables the button without rewriting the day of the last spin.
    EXPECT_EQ(engine().settings().getInt(FortuneWheelManager::LastDaySpin), 5);
    // The counter goes up by one for either kind of payout.
    EXPECT_EQ(videoCounter(), 1);
    // The screen is gone one frame after the close, so its absence is checked after a step.
    d_.step();
    EXPECT_FALSE(videoShown());
}

INSTANTIATE_TEST_SUITE_P(Rewards, AdPayoutTest,
                         ::testing::Values(Payout{2, 1000, false, "Congratulation You've Got Free 1000 Coins"},
                                           Payout{1, 0, true, "You've Got 1 free Spin"}),
                         [](const auto& info) { return info.param.ad == 2 ? std::string("ForCoins") : std::string("ForASpin"); });

TEST_F(AdManagerTest, AVideoClosedBeforeItsEndPaysAndCountsNothing) {
    trackVideoCounter();
    ASSERT_TRUE(d_.loadScene("Menu"));
    UserProfileManager::setCoins(5000);
    ASSERT_TRUE(d_.runUntil([&] { return videoLoaded(); }, 2));
    ads().ShowAd(2);
    // At 4.5 of 5 seconds the video is still unfinished, so the close button reads Skip and
    // closing forfeits the reward.
    d_.runSeconds(4.5);
    ASSERT_TRUE(videoShown());
    EXPECT_EQ(d_.text(std::string(kVideoScreen) + "/AdCloseButton/Label"), "Skip");

    ASSERT_TRUE(d_.click(std::string(kVideoScreen) + "/AdCloseButton"));
    d_.runSeconds(1);  // past the point where the countdown would have ended
    EXPECT_TRUE(log_->contains("RewardVideoClosed"));
    EXPECT_FALSE(log_->contains("Rewarded ad has completed"));
    EXPECT_EQ(UserProfileManager::Coins(), 5000);
    EXPECT_EQ(videoCounter(), 0);
    EXPECT_FALSE(videoShown());
    EXPECT_FALSE(ads().isSucessful);
}

class LeavingMatchTest : public AdManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingMatchTest, LeavingTheMatchShowsTheInterstitialOnlyWhenOneIsLoaded) {
    const bool loaded = GetParam();
    d_.registerScene("Game", &GameScene::build);
    // Half a second of play follows the load: enough for a load of 0.2 seconds, far too short for
    // one of 1000.
    provider_->settings.loadSeconds = loaded ? 0.2f : 1000;
    ASSERT_TRUE(d_.loadScene("Menu"));
    d_.runSeconds(0.5);
    ASSERT_EQ(ads().interstitial->isLoaded(), loaded);
    GameController::TrumpCaller = 2;
    ASSERT_TRUE(d_.loadScene("Game"));

    engine().loadScene("Menu");
    // A single step must be enough to change the scene, whether or not an advert comes up over it.
    d_.step();
    EXPECT_EQ(engine().activeSceneName(), "Menu") << "leaving waits for nothing";
    EXPECT_EQ(d_.find(kInterstitialScreen) != nullptr, loaded);
    if (!loaded) return;

    // Closing it sends the next one on its way.
    const int loadsBefore = provider_->interstitialLoads;
    ASSERT_TRUE(d_.click(std::string(kInterstitialScreen) + "/AdCloseButton"));
    // The next load is counted during the click itself, before another frame runs.
    EXPECT_EQ(provider_->interstitialLoads, loadsBefore + 1);
    d_.step();
    EXPECT_EQ(d_.find(kInterstitialScreen), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Interstitial, LeavingMatchTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Loaded") : std::string("StillLoading"); });

TEST_F(AdManagerTest, TheHouseInterstitialAdvertisesTheStoredMoreGamesList) {
    nlohmann::json apps = nlohmann::json::array();
    // This package name contains a semicolon and spaces, which no valid package name has. The
    // advert must pass over the entry and show the second one.
    apps.push_back({{"App_Name", "Bad Link"}, {"Package_Name", "com.x;rm -rf"}, {"Image", ""}});
    apps.push_back({{"App_Name", "Tarot Nights"}, {"Package_Name", "com.vantorgames.tarot"}, {"Image", ""}});
    StorageUtilities::StorageHandler::SaveData(apps, "App_Data");
    AdProvider::install(nullptr);  // the manager puts in the house adverts of its own
    ASSERT_TRUE(d_.loadScene("Menu"));
    ASSERT_TRUE(std::dynamic_pointer_cast<HouseAdProvider>(AdProvider::installed()));
    // The manager's own provider does not use the fixture's short load, so the wait is longer
    // here.
    ASSERT_TRUE(d_.runUntil([&] { return ads().interstitial->isLoaded(); }, 3));
    ads().ShowInterstialAd();
    d_.step();
    ASSERT_NE(d_.find(kInterstitialScreen), nullptr);
    EXPECT_EQ(d_.text(std::string(kInterstitialScreen) + "/AdCard/AdName"), "Tarot Nights");
}

TEST_F(AdManagerTest, WithoutStoredGamesTheHouseAdvertsShowTheBuiltInOnes) {
    provider_->settings.loadSeconds = 0.1f;
    // The temporary folder holds no App_Data, so the advert falls back to the first built-in
    // entry.
    ASSERT_TRUE(d_.loadScene("Menu"));
    d_.runSeconds(0.3);
    ads().ShowInterstialAd();
    d_.step();
    ASSERT_NE(d_.find(kInterstitialScreen), nullptr);
    EXPECT_EQ(d_.text(std::string(kInterstitialScreen) + "/AdCard/AdName"), HouseAdvert::builtIn()[0].name);
}

TEST_F(AdManagerTest, TheFirstManagerStaysAndALaterOneRemovesItself) {
    ASSERT_TRUE(d_.loadScene("Menu"));
    // The address is kept for comparison after the scene change. If it is unchanged, the manager
    // has outlived the scene that created it.
    AdManager* first = AdManager::instance.get();
    ASSERT_TRUE(d_.loadScene("Other"));
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_EQ(engine().findObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(provider_->rewardedLoads, 1) << "the removed one sends no request of its own";
}

}  // namespace
}  // namespace vantor
