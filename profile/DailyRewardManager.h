#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>

namespace vantor {

class DailyRewardCalendar;
class Image;
class Text;

// The game's side of the daily reward calendar: when its window shows, what
// a claim pays and says, and when the more-games feed may start loading.
//
// The window opens by itself kShowDelay after the calendar is ready, except
// on the very first start (UserProfileManager::isFirstStart).
//
// Put it on an object that stays active (the calendar's own object), so the
// timed showing of the window runs while the window is still hidden; it
// listens to the calendar from awake, before the calendar initialises.
class DailyRewardManager : public Component {
public:
    static constexpr float kShowDelay = 3.0f;  // seconds after the calendar is ready
    static constexpr int kClaimCounter = 102;  // the quest counter of a claim

    // Whether the more-games feed may start loading (its start flag): set
    // when the window is first shown or hidden after the calendar came up
    // without error. Process-wide; false at every application start.
    static bool moreGamesMayStart;

    Ptr<DailyRewardCalendar> calendar;
    Ptr<GameObject> calendarWindow;  // shown or hidden by the gift icon and after the delay
    Ptr<GameObject> rewardPanel;     // shown after a claim
    Ptr<Image> rewardImage;          // the claimed reward's picture
    Ptr<Text> rewardText;            // "You got 500 coins!"
    // Whether the scene is idle enough for the window to open by itself (no
    // other panel, dialog or advert open). The timed opening waits for it;
    // unset, the scene counts as idle.
    std::function<bool()> sceneIdle;

    // The gift icon: shows the window when hidden, hides it when shown.
    void OnClickGift();
    // The claim button: claims today's reward, if any, and counts the claim
    // for the daily quests either way.
    void OnClickClaim();
    // The window's close button.
    void OnClickClose();
    // The reward panel's button.
    void HideReward();

protected:
    void awake() override;
    void onDestroy() override;

private:
    void onInitialized(bool error);
    void onClaimed(int day);
    Routine showWindowLater();

    int initListener_ = 0;
    int claimListener_ = 0;
    static const bool resetRegistered;
};

}  // namespace vantor
