#pragma once

#include "platform/InterstitialAd.h"
#include "platform/RewardBasedVideoAd.h"

#include <memory>
#include <string>

namespace vantor {

// The advertising package as the game uses it. A phone build puts the real
// package behind this; the desktop build has the house adverts
// (HouseAdProvider).
class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual void initialize(const std::string& appId) = 0;
    // A new interstitial for an advert unit, not yet loaded.
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The package's single rewarded video.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;

    // The provider the advert manager uses. None until one is installed;
    // a new Engine starts with none again.
    static void install(std::shared_ptr<AdProvider> provider);
    static std::shared_ptr<AdProvider> installed();
};

}  // namespace vantor
