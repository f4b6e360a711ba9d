/*
 * Takes one interstitial from New through Loading and Loaded to Showing and Done. load() builds a
 * panel and hooks up its callbacks, and the panel then reports the outcome of the load and the
 * viewer's close. A failed load goes back to New, so load() can be tried again, while Done is
 * final. Each callback checks the state first, so one that comes late changes nothing.
 */
#include "platform/HouseInterstitialAd.h"

#include "engine/Log.h"
#include "platform/HouseAdPanel.h"
#include "platform/HouseAdProvider.h"

#include <utility>

namespace vantor {

HouseInterstitialAd::HouseInterstitialAd(std::weak_ptr<HouseAdProvider> provider, std::string adUnitId)
    : provider_(std::move(provider)), adUnitId_(std::move(adUnitId)) {}

// The owner calls destroy() first; a panel still up then goes with its scene.
HouseInterstitialAd::~HouseInterstitialAd() = default;

void HouseInterstitialAd::load(const AdRequest&) {
    if (state_ == State::Done) {
        Log::warning("House interstitial: load after destroy is ignored");
        return;
    }
    if (state_ != State::New) return;  // loading, loaded or on screen already
    auto provider = provider_.lock();
    if (!provider) {
        Log::error("House interstitial: its provider is gone; nothing is loaded");
        return;
    }
    ++provider->interstitialLoads;
    HouseAdPanel* panel = HouseAdPanel::create(HouseAdPanel::Kind::Interstitial, provider->nextAdvert(), 0);
    panel_ = panel;
    state_ = State::Loading;

    // The callbacks hold a weak reference so that the panel does not keep the advert alive. The
    // advert must be owned by a shared_ptr; otherwise this is empty and the callbacks do nothing.
    std::weak_ptr<HouseInterstitialAd> weak = weak_from_this();
    panel->onLoadFinished = [weak](bool loaded, const std::string& error) {
        auto self = weak.lock();  // alive until its handlers have run, even if they drop it
        if (!self || self->state_ != State::Loading) return;
        if (loaded) {
            self->state_ = State::Loaded;
            self->onAdLoaded.invoke();
            return;
        }
        // State and panel are settled before the event, so a handler may call load() at once
        // without its new panel being cleared here.
        self->state_ = State::New;
        if (auto* p = self->panel_.get()) p->discard();
        self->panel_ = nullptr;
        self->onAdFailedToLoad.invoke(error);
    };
    panel->onClosed = [weak] {
        auto self = weak.lock();
        if (!self || self->state_ != State::Showing) return;
        self->state_ = State::Done;
        self->panel_ = nullptr;
        self->onAdClosed.invoke();
    };
    panel->startLoading(provider->settings.loadSeconds, provider->settings.failLoads);
}

bool HouseInterstitialAd::isLoaded() const { return state_ == State::Loaded && panel_; }

bool HouseInterstitialAd::isShowing() const { return state_ == State::Showing && panel_; }

HouseAdPanel* HouseInterstitialAd::panel() const { return panel_.get(); }

void HouseInterstitialAd::show() {
    if (!isLoaded()) {
        Log::info("House interstitial: not loaded; nothing shown");
        return;
    }
    state_ = State::Showing;
    panel_->open();
}

void HouseInterstitialAd::destroy() {
    // Done makes the panel's callbacks return early from here on.
    state_ = State::Done;
    if (auto* p = panel_.get()) p->discard();
    panel_ = nullptr;
}

}  // namespace vantor
