#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <limits>
#include <memory>
#include <string>

namespace vantor {

class AdProvider;
class InterstitialAd;
class RewardBasedVideoAd;

// The adverts: one interstitial kept loaded at all times and shown when a
// match scene is left, and the rewarded video the player starts himself for
// 1000 coins or one more spin of the wheel, requested at most once every 30
// seconds. Also the menu's two store links. The first AdManager of the run
// stays for the whole run; any later one removes itself.
//
// It works through the installed AdProvider; with none installed it puts in
// the house adverts, which advertise the stored more-games list ("App_Data")
// or, without one, the built-in games.
class AdManager : public Component {
public:
    static Ptr<AdManager> instance;
    // When the last rewarded video request was sent, in real seconds of the
    // engine's clock (a clock that only moves forward, so a change of the
    // system date cannot block requests). The earliest value before any.
    static constexpr double kEarliest = std::numeric_limits<double>::lowest();
    static double lastRewardedRequestedTime;
    // The wait between two rewarded requests; a request goes out once more
    // than this many whole seconds have passed.
    static constexpr int kRequestGapSeconds = 30;

    std::shared_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the package's one video
    bool watchForSpin = false;
    bool watchForChips = false;
    bool isSucessful = false;  // the video now showing has reported its reward
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    float adRequestFreqency = 30;  // kept for the settings; the wait uses kRequestGapSeconds

    // The object scene builders place: "AdManager" with this component.
    static std::unique_ptr<GameObject> makeObject();

    // Buttons: 1 a video for a wheel spin, 2 a video for coins.
    void ShowAd(int i);
    // Plays the rewarded video if one is loaded, else says why not.
    void ShowVideoAd();
    // Shows the interstitial if one is loaded; never waits for one.
    void ShowInterstialAd();
    // The store page of this game, and the maker's other games.
    // The store pages; when no browser can be started, or the one started
    // gives up, the toast kNoBrowser.
    void RateUs();
    void OtherApps();
    static constexpr const char* kNoBrowser = "Could not open the store page";

    void RequestInterstitial();
    void RequestRewardedVideo();
    void DestroyInterstitial();
    // Waits until the request gap has passed since the last request seen at
    // its start, then requests a video unless one is loaded.
    Routine LoadRewardedVideoAd();
    // Whole seconds between now and a time of the engine's real clock.
    int FindInterval(double dateTime1) const;
    void setRewardedReqTime();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdClosed();
    void RewardUserHandler();
    void RewardVideoFailedToLoad(const std::string& message);
    void RewardVideoClosed();

    // The store links as the store app takes them.
    static std::string rateUsLink();
    static std::string otherAppsLink();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    // Tells the player of a store page that failed after it was asked for.
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void connectInterstitial();
    void disconnectInterstitial();
    void disconnectRewarded();

    std::shared_ptr<AdProvider> provider_;
    bool duplicate_ = false;
    int interstitialLoaded_ = 0;
    int interstitialFailed_ = 0;
    int interstitialClosed_ = 0;
    int rewardedFailed_ = 0;
    int rewardedRewarded_ = 0;
    int rewardedClosed_ = 0;
};

}  // namespace vantor
