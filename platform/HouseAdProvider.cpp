/*
 * Hands out the two kinds of house advert and picks the game each one shows. Both kinds come back
 * to the provider during a load, for its settings, its load counts and the next game.
 */
#include "platform/HouseAdProvider.h"

#include "engine/Log.h"
#include "platform/HouseInterstitialAd.h"
#include "platform/HouseRewardedVideoAd.h"

#include <utility>

namespace vantor {

HouseAdProvider::HouseAdProvider() : HouseAdProvider(Settings{}) {}

HouseAdProvider::HouseAdProvider(Settings s, AdvertSource source) : settings(s), source_(std::move(source)) {}

HouseAdProvider::~HouseAdProvider() = default;

void HouseAdProvider::initialize(const std::string& appId) {
    Log::info("House adverts ready for " + appId);
}

std::shared_ptr<InterstitialAd> HouseAdProvider::createInterstitial(const std::string& adUnitId) {
    return std::make_shared<HouseInterstitialAd>(weak_from_this(), adUnitId);
}

RewardBasedVideoAd& HouseAdProvider::rewardBasedVideo() {
    if (!rewarded_) rewarded_ = std::make_shared<HouseRewardedVideoAd>(*this);
    return *rewarded_;
}

HouseAdvert HouseAdProvider::nextAdvert() {
    std::vector<HouseAdvert> adverts = source_ ? source_() : std::vector<HouseAdvert>{};
    if (adverts.empty()) adverts = HouseAdvert::builtIn();
    // The counter only grows and the remainder wraps it: with three games, a counter of 3 gives
    // index 0 again. The index stays in range even if the source returns a shorter list.
    const HouseAdvert chosen = adverts[nextAdvert_ % adverts.size()];
    ++nextAdvert_;
    return chosen;
}

}  // namespace vantor
