#pragma once

#include "engine/Event.h"
#include "platform/AdRequest.h"

#include <string>

namespace vantor {

// The advertising package's one rewarded video: loaded for an advert unit,
// shown once per load. onAdRewarded means the viewer has earned the reward
// (watched to the end); onAdClosed follows when the video is closed, with or
// without the reward. Events arrive in later frames, never inside the call
// that caused them.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    // Plays the loaded video; without one nothing happens.
    virtual void show() = 0;

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;  // the reason
    Event<> onAdRewarded;
    Event<> onAdClosed;
};

}  // namespace vantor
