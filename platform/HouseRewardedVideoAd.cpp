/*
 * Runs a single video slot that is filled by load(), played by show() and emptied when the panel
 * closes, ready for the next load. The panel's callbacks drive each change that load() and show()
 * do not make themselves. A load asked for during a showing is remembered and started from the
 * close callback.
 */
#include "platform/HouseRewardedVideoAd.h"

#include "engine/Log.h"
#include "platform/HouseAdPanel.h"
#include "platform/HouseAdProvider.h"

namespace vantor {

// load() uses this reference unchecked, so the provider must still exist whenever a load runs,
// including one started by a close.
HouseRewardedVideoAd::HouseRewardedVideoAd(HouseAdProvider& provider) : provider_(provider) {}

HouseRewardedVideoAd::~HouseRewardedVideoAd() = default;

void HouseRewardedVideoAd::load(const AdRequest&, const std::string& adUnitId) {
    if (state_ == State::Showing) {
        // Our own videos need no network: the next one is made ready as soon
        // as this one is closed, so the player never waits on an idle machine.
        Log::info("House video: a load for " + adUnitId + " while one is showing; it follows the close");
        // Only the latest request is kept: loads for "a" and then "b" during one showing lead to a
        // single load, of "b".
        loadAfterClose_ = adUnitId;
        return;
    }
    if (state_ != State::Empty) {
        // As the package does: a video already on its way or in hand stays.
        Log::info("House video: a load for " + adUnitId + " while one is " +
                  (state_ == State::Loading ? "loading" : state_ == State::Loaded ? "loaded" : "showing") +
                  " changes nothing");
        return;
    }
    ++provider_.rewardedLoads;
    HouseAdPanel* panel = HouseAdPanel::create(HouseAdPanel::Kind::RewardedVideo, provider_.nextAdvert(),
                                               provider_.settings.videoSeconds);
    panel_ = panel;
    state_ = State::Loading;

    std::weak_ptr<HouseRewardedVideoAd> weak = weak_from_this();
    panel->onLoadFinished = [weak](bool loaded, const std::string& error) {
        auto self = weak.lock();
        if (!self || self->state_ != State::Loading) return;
        if (loaded) {
            self->state_ = State::Loaded;
            self->onAdLoaded.invoke();
            return;
        }
        self->state_ = State::Empty;
        if (auto* p = self->panel_.get()) p->discard();
        self->panel_ = nullptr;
        self->onAdFailedToLoad.invoke(error);
    };
    panel->onRewarded = [weak] {
        auto self = weak.lock();
        // The reward leaves the state at Showing; the slot is emptied only by the close that
        // follows.
        if (self && self->state_ == State::Showing) self->onAdRewarded.invoke();
    };
    panel->onClosed = [weak] {
        auto self = weak.lock();
        if (!self || self->state_ != State::Showing) return;
        // Emptied before the event, so that a handler calling load() starts a new video instead of
        // having its request put off.
        self->state_ = State::Empty;
        self->panel_ = nullptr;
        self->onAdClosed.invoke();
        if (self->loadAfterClose_ && self->state_ == State::Empty) {
            // Copied out because reset() destroys the stored string, and cleared first so that one
            // request starts one load.
            const std::string unit = *self->loadAfterClose_;
            self->loadAfterClose_.reset();
            self->load(AdRequest{}, unit);
        }
    };
    // Started last, once the callbacks are set and the state is Loading; in any other state the
    // outcome would be dropped.
    panel->startLoading(provider_.settings.loadSeconds, provider_.settings.failLoads);
}

bool HouseRewardedVideoAd::isLoaded() const { return state_ == State::Loaded && panel_; }

bool HouseRewardedVideoAd::isShowing() const { return state_ == State::Showing && panel_; }

HouseAdPanel* HouseRewardedVideoAd::panel() const { return panel_.get(); }

void HouseRewardedVideoAd::show() {
    if (!isLoaded()) {
        Log::info("House video: not loaded; nothing shown");
        return;
    }
    state_ = State::Showing;
    panel_->open();
}

}  // namespace vantor
