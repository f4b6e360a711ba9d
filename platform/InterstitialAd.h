#pragma once

#include "engine/Event.h"
#include "platform/AdRequest.h"

#include <string>

namespace vantor {

// One full-screen advert of the advertising package, made for one advert
// unit. It is loaded once, shown once and then destroyed; the events report
// the outcome of the load and the viewer closing it. Events may arrive in any
// later frame, never inside the call that caused them.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the advert if it is loaded; otherwise nothing happens.
    virtual void show() = 0;
    // Releases the advert (and takes it off the screen); no event follows.
    virtual void destroy() = 0;

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;  // the reason
    Event<> onAdClosed;
};

}  // namespace vantor
