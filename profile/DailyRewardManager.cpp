/*
 * Connects the daily reward calendar to the menu: it listens to the calendar's two events, opens
 * the window by itself after a delay, and pays what a claim brings. A successful initialisation
 * starts the routine that waits, raises the more-games flag and then decides about the window. A
 * claim goes from the button to the calendar and comes back through the claimed event, where the
 * reward is shown, credited and saved. Nearly every object it refers to may be null, in which case
 * that step is skipped.
 */
#include "profile/DailyRewardManager.h"

#include "profile/CoinAmount.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRegistry.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "platform/DailyRewardCalendar.h"
#include "profile/AchievementInterface.h"
#include "profile/UserProfileManager.h"

#include <cstdint>
#include <limits>
#include <string>

namespace vantor {

bool DailyRewardManager::moreGamesMayStart = false;
// The flag is static and outlives the component, so it is put back through the registry rather
// than in awake.
const bool DailyRewardManager::resetRegistered = StaticRegistry::add([] { moreGamesMayStart = false; });

void DailyRewardManager::awake() {
    DailyRewardCalendar* c = calendar.get();
    if (!c) {
        Log::error("DailyRewardManager: no calendar; the daily reward stays closed");
        return;
    }
    c->amountText = [](std::int32_t amount) { return CoinAmount::format(amount); };
    // The listeners hold a Ptr and test it at each call instead of capturing this, so they do
    // nothing once it reads null.
    Ptr<DailyRewardManager> self = this;
    initListener_ = c->onInitialized.addListener([self](bool error) {
        if (DailyRewardManager* m = self.get()) m->onInitialized(error);
    });
    claimListener_ = c->onClaimed.addListener([self](int day) {
        if (DailyRewardManager* m = self.get()) m->onClaimed(day);
    });
}

// The ids kept in awake are needed here to take off exactly these two listeners.
void DailyRewardManager::onDestroy() {
    if (DailyRewardCalendar* c = calendar.get()) {
        c->onInitialized.removeListener(initListener_);
        c->onClaimed.removeListener(claimListener_);
    }
}

void DailyRewardManager::onInitialized(bool error) {
    if (error) {
        Log::error("DailyRewardManager: the calendar failed to initialise; no window and no more games");
        return;
    }
    if (DailyRewardCalendar* c = calendar.get()) c->refresh();
    startRoutine(showWindowLater());
}

Routine DailyRewardManager::showWindowLater() {
    co_await Wait(kShowDelay);
    // Raised ahead of the early exits below, so the feed may start even when the window is not
    // going to open.
    moreGamesMayStart = true;
    // Never over another panel, a dialog or an advert: the window waits its
    // turn, and does not come at all once the player has opened it himself.
    const bool openedByPlayer = calendarWindow && calendarWindow->activeSelf();
    if (openedByPlayer) co_return;
    // A new player's first menu is his own; the reward waits behind the gift.
    if (UserProfileManager::isFirstStart()) co_return;
    co_await WaitUntil([this] { return !sceneIdle || sceneIdle(); });
    // Fetched only after both waits: a raw pointer taken before a suspension could be stale by the
    // time the routine resumes.
    DailyRewardCalendar* c = calendar.get();
    if (GameObject* window = calendarWindow.get()) {
        // Without a claimable day the window still opens if the calendar is set to keepOpen;
        // otherwise it is explicitly kept hidden.
        const bool show = c && (c->availableDay() > 0 || c->keepOpen);
        if (show) c->refresh();
        window->setActive(show);
    }
}

void DailyRewardManager::OnClickGift() {
    GameObject* window = calendarWindow.get();
    if (!window) return;
    const bool show = !window->activeSelf();
    // Refreshed only on the way to being shown, and before it appears, so the player does not see
    // an outdated calendar.
    if (show)
        if (DailyRewardCalendar* c = calendar.get()) c->refresh();
    window->setActive(show);
}

void DailyRewardManager::OnClickClose() {
    if (GameObject* window = calendarWindow.get()) window->setActive(false);
}

void DailyRewardManager::HideReward() {
    if (GameObject* panel = rewardPanel.get()) panel->setActive(false);
}

void DailyRewardManager::OnClickClaim() {
    if (DailyRewardCalendar* c = calendar.get()) c->claimPrize();
    else Log::error("DailyRewardManager: no calendar to claim from");
    // Every claim operation counts, also one that found nothing to claim.
    AchievementInterface::Increment(kClaimCounter);
}

void DailyRewardManager::onClaimed(int day) {
    DailyRewardCalendar* c = calendar.get();
    const DailyRewardCalendar::Reward* reward = c ? c->reward(day) : nullptr;
    if (!reward) {
        Log::error("DailyRewardManager: the calendar claimed day " + std::to_string(day) + ", which has no reward");
        return;
    }
    if (GameObject* panel = rewardPanel.get()) {
        panel->setActive(true);
        panel->setAsLastSibling();
    }
    if (Image* image = rewardImage.get()) image->sprite = SpriteRegistry::get(reward->picture);

    std::string said;
    // Any amount of 1 or more is credited as coins, whatever the unit text says: 500 with the unit
    // "coins" reads "You got 500 coins!" and adds 500. An amount of 0 pays nothing and the message
    // names the unit alone.
    if (reward->amount >= 1) {
        said = "You got " + CoinAmount::format(reward->amount) + " " + reward->unit + "!";
        UserProfileManager::addCoins(reward->amount);
    } else {
        said = "You got " + reward->unit + "!";
    }
    if (Text* text = rewardText.get()) text->text = said;
    Log::info("DailyRewardManager: " + said);

    if (UserProfileManager* profile = UserProfileManager::instance.get()) profile->UpdateProfile();
    // Saves explicitly once the coins have been added, so the save covers the payment.
    Engine::current().settings().save();
}

}  // namespace vantor
