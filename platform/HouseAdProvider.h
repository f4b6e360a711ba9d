#pragma once

#include "platform/AdProvider.h"
#include "platform/HouseAdvert.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantor {

class HouseRewardedVideoAd;

// The advertising package of the desktop build: house adverts for the
// maker's other games. An interstitial is a full-screen panel with a close
// button; the rewarded video is a panel with a countdown that earns the
// reward only when it runs to its end. Loading takes a moment and, for
// tests, can be made to fail. Keep it in a shared_ptr (as AdProvider::install
// does): its interstitials hold a weak reference to it.
class HouseAdProvider : public AdProvider, public std::enable_shared_from_this<HouseAdProvider> {
public:
    struct Settings {
        float loadSeconds = 1.0f;   // real seconds from a load to its outcome
        float videoSeconds = 5.0f;  // length of the rewarded video
        bool failLoads = false;     // every load fails (no fill)
    };
    // The games to advertise, asked each time an advert is loaded; an empty
    // answer falls back on HouseAdvert::builtIn().
    using AdvertSource = std::function<std::vector<HouseAdvert>()>;

    HouseAdProvider();
    explicit HouseAdProvider(Settings settings, AdvertSource source = {});
    ~HouseAdProvider() override;

    Settings settings;

    void initialize(const std::string& appId) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;

    // The next game to advertise, in turn through the list.
    HouseAdvert nextAdvert();

    // Loads asked for so far, for the package's own bookkeeping and tests.
    int interstitialLoads = 0;
    int rewardedLoads = 0;

private:
    AdvertSource source_;
    std::size_t nextAdvert_ = 0;
    std::shared_ptr<HouseRewardedVideoAd> rewarded_;
};

}  // namespace vantor
