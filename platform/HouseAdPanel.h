#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/HouseAdvert.h"

#include <functional>
#include <string>

namespace vantor {

class Button;
class Image;
class Text;

// The screen of one house advert: a full-screen panel over the game showing
// one of the maker's other games, with a close button. The video kind adds a
// countdown; only a countdown run to its end earns the reward. The panel's
// root stays over scene changes until the advert is closed or discarded, and
// it also times the load that precedes the showing.
//
// Object names: the root "HouseInterstitial" or "HouseRewardedVideo"; its
// screen "AdScreen" (hidden until shown) with "AdIcon", "AdName",
// "AdTagline", "AdInstallButton", "AdCloseButton" (its label "Label"), and
// for the video "VideoCountdown", "VideoCaption" and "VideoProgress".
class HouseAdPanel : public Component {
public:
    enum class Kind { Interstitial, RewardedVideo };

    // Above every panel and the loading screen, below the toasts.
    static constexpr int kSortingOrder = 25000;

    // Builds the panel, hidden, as a root of the running scene.
    static HouseAdPanel* create(Kind kind, const HouseAdvert& advert, float videoSeconds);

    // Loading: after `seconds` of real time onLoadFinished(true, "") or,
    // when `fails`, onLoadFinished(false, reason).
    void startLoading(float seconds, bool fails);
    // Shows the screen; a video starts its countdown.
    void open();
    // The close button: takes the screen away and reports onClosed.
    void close();
    // Takes the panel away without reporting anything.
    void discard();

    Kind kind() const { return kind_; }
    bool isOpen() const;
    // Real seconds the video still has to run (0 for an interstitial).
    float secondsLeft() const { return secondsLeft_; }

    std::function<void(bool loaded, const std::string& error)> onLoadFinished;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;

private:
    Routine loading(float seconds, bool fails);
    Routine countdown();
    void showCountdown();

    Kind kind_ = Kind::Interstitial;
    HouseAdvert advert_;
    float videoSeconds_ = 5;
    float secondsLeft_ = 0;
    bool gone_ = false;
    Ptr<GameObject> screen_;
    Ptr<Text> countdownText_;
    Ptr<Text> captionText_;
    Ptr<Image> progress_;
    Ptr<Text> closeLabel_;
};

}  // namespace vantor
