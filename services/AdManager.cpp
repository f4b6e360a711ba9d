/*
 * Runs the game's adverts: keeps an interstitial requested, fetches rewarded videos with a pause
 * between requests, and pays out when a rewarded video closes. One AdManager lives across scenes;
 * awake picks the provider, onEnable attaches the rewarded listeners, start sends the first
 * requests, and from then on the provider's events lead to the next ones. A reward takes two
 * events: the first sets isSucessful, and the close pays coins or a spin according to
 * watchForChips and watchForSpin. The store links at the end report a failed opening as a toast.
 */
#include "services/AdManager.h"

#include "cards/Constants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "platform/AdProvider.h"
#include "platform/HouseAdProvider.h"
#include "platform/NetworkReachability.h"
#include "platform/StoreLinks.h"
#include "profile/AchievementInterface.h"
#include "services/Toast.h"
#include "profile/FortuneWheelManager.h"
#include "profile/StorageHandler.h"
#include "profile/UserProfileManager.h"
#include "services/AppSettings.h"
#include "services/Toast.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace vantor {

Ptr<AdManager> AdManager::instance;
// Static, so the pause between requests still holds when one manager is replaced by another.
double AdManager::lastRewardedRequestedTime = AdManager::kEarliest;

namespace {

// Both statics outlive any single manager, so the registered function puts them back to their
// starting values. The constant exists only to make the registration run during static
// initialisation.
const bool g_resetRegistered = StaticRegistry::add([] {
    AdManager::instance = nullptr;
    AdManager::lastRewardedRequestedTime = AdManager::kEarliest;
});

constexpr int kVideoCounterId = 109;

// Reads a member as text whether it was stored as a string or as a number: 2048 becomes "2048". A
// missing member or another type gives an empty string, which moreGamesAdverts treats as a missing
// name or package.
std::string textOf(const nlohmann::json& app, const char* member) {
    auto it = app.find(member);
    if (it == app.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// The house adverts show the maker's games from the stored more-games list;
// an entry without a name or with a package name the store would refuse is
// left out.
std::vector<HouseAdvert> moreGamesAdverts() {
    // Declared outside the try block, so adverts collected before an exception are still returned.
    std::vector<HouseAdvert> out;
    try {
        const auto data = StorageUtilities::StorageHandler::LoadData("App_Data");
        if (!data) return out;
        for (const auto& app : *data) {
            if (!app.is_object()) continue;
            HouseAdvert advert;
            advert.name = textOf(app, "App_Name");
            advert.packageName = textOf(app, "Package_Name");
            advert.tagline = "From the makers of " + AppSettings::gameTitle;
            if (advert.name.empty() || !StoreLinks::isValidPackageName(advert.packageName)) continue;
            out.push_back(std::move(advert));
        }
    } catch (const std::exception& e) {
        Log::warning(std::string("Exception : the more-games list cannot be advertised: ") + e.what());
    }
    return out;
}

// The game's own store identifier, from its store address ("...?id=<package>").
std::string applicationId() {
    const std::string& url = AppSettings::storeUrl;
    // For an address ending in "?id=abc.def&hl=en" the copy starts three characters after the
    // match and stops before the "&", giving "abc.def". Without an "&" it runs to the end, and
    // without "id=" the result is empty.
    const std::size_t at = url.find("id=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + 3;
    const std::size_t end = url.find('&', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::unique_ptr<GameObject> AdManager::makeObject() {
    auto root = GameObject::create("AdManager");
    root->addComponent<AdManager>();
    return root;
}

void AdManager::awake() {
    InterstitialAdUnitId = Constants::ANDROID_INTERSTITIAL_ADUNIT_ID();
    RewardedAdUnitId = Constants::ANDROID_REWARDED_ADUNIT_ID();
    Engine& engine = Engine::current();
    // A second manager, for example from a scene that is loaded again, withdraws in favour of the
    // first. duplicate_ is set before the object is deactivated and destroyed, so the callbacks
    // that follow leave the shared state alone.
    if (instance && instance.get() != this) {
        duplicate_ = true;
        gameObject().setActive(false);
        engine.destroy(&gameObject());
        return;
    }
    instance = this;
    engine.dontDestroyOnLoad(&gameObject());
    // A provider that is already installed takes precedence. Otherwise the house adverts step in
    // and are installed in turn, so later calls to AdProvider::installed find the same object.
    provider_ = AdProvider::installed();
    if (!provider_) {
        provider_ = std::make_shared<HouseAdProvider>(HouseAdProvider::Settings{}, &moreGamesAdverts);
        AdProvider::install(provider_);
    }
}

// Relies on awake having chosen the provider. The listener ids are kept because onDisable needs
// them to detach, and each listener tests its Ptr before calling the manager.
void AdManager::onEnable() {
    if (duplicate_ || !provider_) return;
    rewardBasedVideo = &provider_->rewardBasedVideo();
    Ptr<AdManager> self = this;
    rewardedFailed_ = rewardBasedVideo->onAdFailedToLoad.addListener([self](const std::string& message) {
        if (self) self->RewardVideoFailedToLoad(message);
    });
    rewardedRewarded_ = rewardBasedVideo->onAdRewarded.addListener([self] {
        if (self) self->RewardUserHandler();
    });
    rewardedClosed_ = rewardBasedVideo->onAdClosed.addListener([self] {
        if (self) self->RewardVideoClosed();
    });
    // A manager enabled again hears its interstitial again.
    if (interstitial && !interstitialLoaded_) connectInterstitial();
}

// The provider is initialised before anything is requested from it. The interstitial is asked for
// directly, while the rewarded video goes through the routine that keeps the pause.
void AdManager::start() {
    if (duplicate_ || !provider_) return;
    provider_->initialize(Constants::ANDROID_APP_ID());
    RequestInterstitial();
    startRoutine(LoadRewardedVideoAd());
}

// On a duplicate both calls return at once, since it never obtained a rewarded video or an
// interstitial.
void AdManager::onDisable() {
    disconnectRewarded();
    disconnectInterstitial();
}

void AdManager::onDestroy() {
    if (duplicate_) return;
    DestroyInterstitial();
    // Cleared only by the manager it refers to, so destroying another one cannot unregister the
    // active manager.
    if (instance == this) instance = nullptr;
}

void AdManager::disconnectRewarded() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->onAdFailedToLoad.removeListener(rewardedFailed_);
    rewardBasedVideo->onAdRewarded.removeListener(rewardedRewarded_);
    rewardBasedVideo->onAdClosed.removeListener(rewardedClosed_);
    // Zero stands for "not connected"; onEnable tests the interstitial's id in the same way to
    // decide whether to attach again.
    rewardedFailed_ = rewardedRewarded_ = rewardedClosed_ = 0;
}

void AdManager::connectInterstitial() {
    if (!interstitial) return;
    Ptr<AdManager> self = this;
    interstitialLoaded_ = interstitial->onAdLoaded.addListener([self] {
        if (self) self->HandleOnAdLoaded();
    });
    interstitialFailed_ = interstitial->onAdFailedToLoad.addListener([self](const std::string& message) {
        if (self) self->HandleOnAdFailedToLoad(message);
    });
    interstitialClosed_ = interstitial->onAdClosed.addListener([self] {
        if (self) self->HandleOnAdClosed();
    });
}

void AdManager::disconnectInterstitial() {
    if (!interstitial) return;
    interstitial->onAdLoaded.removeListener(interstitialLoaded_);
    interstitial->onAdFailedToLoad.removeListener(interstitialFailed_);
    interstitial->onAdClosed.removeListener(interstitialClosed_);
    interstitialLoaded_ = interstitialFailed_ = interstitialClosed_ = 0;
}

// ---- interstitial ----------------------------------------------------------

void AdManager::RequestInterstitial() {
    if (!provider_) return;
    // Replaces the held interstitial without detaching from it, so callers run DestroyInterstitial
    // first; at start there is none yet.
    interstitial = provider_->createInterstitial(InterstitialAdUnitId);
    if (!interstitial) {
        Log::error("AdManager: the advertising package made no interstitial");
        return;
    }
    // Listeners go on before load, so that no result can arrive unheard.
    connectInterstitial();
    interstitial->load(AdRequest::Default());
}

void AdManager::DestroyInterstitial() {
    if (!interstitial) return;
    // Must come before reset, because the listeners can only be removed while the object is still
    // held.
    disconnectInterstitial();
    interstitial->destroy();
    interstitial.reset();
}

// Does nothing when no advert is ready; unlike ShowVideoAd it shows no message, as the player did
// not ask for an interstitial.
void AdManager::ShowInterstialAd() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void AdManager::HandleOnAdLoaded() { Log::info("interstitial ad Loded"); }

void AdManager::HandleOnAdFailedToLoad(const std::string& message) {
    Log::info("interstitial ad failed to load: " + message);
    // Retried at once: the package reports a failure no sooner than a frame
    // after the request, so this cannot spin within a frame.
    DestroyInterstitial();
    RequestInterstitial();
}

// A shown interstitial is not used again: it is thrown away and a new one is requested for the
// next occasion.
void AdManager::HandleOnAdClosed() {
    DestroyInterstitial();
    RequestInterstitial();
}

// ---- rewarded video --------------------------------------------------------

int AdManager::FindInterval(double dateTime1) const {
    const double now = Engine::current().time().realtimeSinceStartup();
    const double seconds = std::fabs(now - dateTime1);
    // Written as a negated comparison so that NaN is caught along with infinity and huge values.
    // Converting any of these to int would be undefined; INT_MAX simply counts as a very long time
    // ago.
    if (!(seconds < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(seconds);
}

void AdManager::setRewardedReqTime() {
    lastRewardedRequestedTime = Engine::current().time().realtimeSinceStartup();
}

// A coroutine that waits out the pause and then requests a video unless one is loaded by then. The
// time of the last request is read once, at the start, so the wait is measured from that request.
Routine AdManager::LoadRewardedVideoAd() {
    const double last = lastRewardedRequestedTime;
    Log::info("Waiting For 30s Interval");
    // Sleep until the gap can have passed instead of polling every frame, so
    // an idle window does not redraw for half a minute; then check again.
    while (FindInterval(last) <= kRequestGapSeconds) {
        const double now = Engine::current().time().realtimeSinceStartup();
        // The extra second matches the truncation in FindInterval: 30.9 seconds count as 30, which
        // still fails a gap of 30. With a last request at 100 and the clock at 112, left is 19 and
        // the routine wakes at 131, when the interval is 31.
        const double left = last + kRequestGapSeconds + 1 - now;
        if (left > 0)
            co_await WaitRealtime(static_cast<float>(left));
        else
            co_await NextFrame();
    }
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        Log::info("Rewarded ad id loaded already");
        co_return;
    }
    Log::info("New Rewarded Request Send");
    RequestRewardedVideo();
    // Recorded without waiting for the result, so the retry after a failed load also keeps the
    // pause.
    setRewardedReqTime();
}

void AdManager::RequestRewardedVideo() {
    isSucessful = false;
    if (rewardBasedVideo) rewardBasedVideo->load(AdRequest::Default(), RewardedAdUnitId);
    Log::info("Request Rewarded Video");
}

// Records what the video is watched for: 1 for a spin, 2 for coins, with one flag always clearing
// the other. Any other number keeps the earlier choice. RewardVideoClosed reads the flags later.
void AdManager::ShowAd(int i) {
    if (i == 1) {
        watchForSpin = true;
        watchForChips = false;
    } else if (i == 2) {
        watchForSpin = false;
        watchForChips = true;
    }
    ShowVideoAd();
}

void AdManager::ShowVideoAd() {
    // Without a loaded video the player gets a toast, worded by whether the network is reachable,
    // and nothing is shown.
    if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
        Toast::ShowToast(NetworkReachability::isReachable() ? "No video available right now"
                                                            : "Please check your internet connection",
                         Toast::BOTTOM, Toast::LONG);
        return;
    }
    startRoutine(LoadRewardedVideoAd());
    rewardBasedVideo->show();
}

// Only notes that the reward was earned; the payment waits for RewardVideoClosed. A video closed
// without this event therefore pays nothing.
void AdManager::RewardUserHandler() {
    Log::info("Rewarded ad has completed. The user should be rewarded now.");
    isSucessful = true;
}

void AdManager::RewardVideoFailedToLoad(const std::string& message) {
    Log::info("RewardVideoFailedToLoad");
    if (!message.empty()) Log::info("The rewarded video did not load: " + message);
    isSucessful = false;
    // The retry goes through the waiting routine, so repeated failures do not turn into a stream
    // of requests.
    startRoutine(LoadRewardedVideoAd());
}

void AdManager::RewardVideoClosed() {
    Log::info("RewardVideoClosed");
    if (isSucessful) {
        if (watchForChips) {
            // The coins are added even when no UserProfileManager object exists; the instance is
            // needed only for the UpdateProfile call below.
            UserProfileManager::addCoins(Constants::AD_REWARD);
            Log::info("Congratulation You've Got Free " + std::to_string(Constants::AD_REWARD) + " Coins");
            if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
        } else if (watchForSpin) {
            if (FortuneWheelManager::instance)
                FortuneWheelManager::instance->AvailSpin();
            else
                Log::warning("AdManager: no wheel in this scene to give the spin to");
            Log::info("You've Got 1 free Spin");
        }
        // Counts a rewarded video whichever flag was set, and also when neither was.
        AchievementInterface::Increment(kVideoCounterId);
    }
    // Cleared after the payment, so the next close cannot pay for the same video again.
    isSucessful = false;
    startRoutine(LoadRewardedVideoAd());
}

// ---- store links -----------------------------------------------------------

std::string AdManager::rateUsLink() { return "market://details?id=" + applicationId(); }

std::string AdManager::otherAppsLink() {
    // A copy, so the stored publisher name keeps its spaces while the link gets plus signs: "A B
    // C" becomes "A+B+C". Other characters pass unchanged.
    std::string publisher = AppSettings::publisherName;
    for (char& c : publisher)
        if (c == ' ') c = '+';
    return "market://search?q=pub:" + publisher;
}

namespace {
// A link that goes nowhere must not look like a dead button.
void openOrSay(const std::string& link) {
    // Covers an opening that is refused at once; failures that are reported later are collected by
    // update.
    if (!StoreLinks::open(link)) Toast::ShowToast(AdManager::kNoBrowser, Toast::BOTTOM, Toast::MEDIUM);
}
}  // namespace

void AdManager::RateUs() { openOrSay(rateUsLink()); }

// Drains the failures StoreLinks has recorded since the last frame, so none is left over to raise
// a toast later.
void AdManager::update() {
    if (duplicate_) return;
    // One toast for a burst: the same words would only replace each other.
    bool failed = false;
    while (StoreLinks::takeFailure()) failed = true;
    if (failed) Toast::ShowToast(kNoBrowser, Toast::BOTTOM, Toast::MEDIUM);
}

void AdManager::OtherApps() { openOrSay(otherAppsLink()); }

}  // namespace vantor
