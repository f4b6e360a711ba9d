/*
 * Runs the fortune wheel: one spin per day plus spins granted through AvailSpin, with the prize
 * fixed before the wheel moves. TurnWheel draws a sector, stores the prize as pending and marks
 * the day; update then only animates toward the chosen angle and triggers the payment at the end.
 * The pending record ties the paths together, since a normal finish, leaving the scene mid-spin
 * and the next start all pay by settling it. The coin label is separate from the balance and
 * counts up through a routine.
 */
#include "profile/FortuneWheelManager.h"

#include "profile/CoinAmount.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "profile/AchievementInterface.h"
#include "profile/UserProfileManager.h"
#include "profile/WheelPendingPrize.h"
#include "services/Toast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vantor {

namespace {

std::string formatDateTime(const DateTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

// Smootherstep: starts and stops with no jolt.
float eased(float u) { return u * u * u * (u * (6 * u - 15) + 10); }

}  // namespace

Ptr<FortuneWheelManager> FortuneWheelManager::instance;
bool FortuneWheelManager::isSpinAvailable = true;

const bool FortuneWheelManager::resetRegistered = StaticRegistry::add([] {
    instance = nullptr;
    isSpinAvailable = true;
});

void FortuneWheelManager::awake() { instance = this; }

// The label counts up from 0 again after each enabling; CurrentCoinsAmount is left alone, so the
// next count-up runs to the full total.
void FortuneWheelManager::onEnable() { PreviousCoinsAmount = 0; }

void FortuneWheelManager::start() {
    // A spin cut short last time (the program closed or killed) is paid
    // before the day is looked at: paying also marks its day as spun.
    UserProfileManager::loadProfile();
    const std::int32_t paid = WheelPendingPrize::settle(Engine::current().settings());
    if (paid > 0) {
        if (UserProfileManager* profile = UserProfileManager::instance.get()) profile->UpdateProfile();
        Toast::ShowToast("Your last spin won " + CoinAmount::withUnit(paid), Toast::BOTTOM, Toast::LONG);
    }
    CheckDate();
    refreshControls();
}

// A finished spin has already been paid in update, which clears isStarted, so only a spin still
// running is settled here.
void FortuneWheelManager::onDestroy() {
    // The scene is left or the program closed mid-spin: the prize is paid now.
    if (!isStarted) return;
    isStarted = false;
    if (WheelPendingPrize::settle(Engine::current().settings()) > 0)
        if (UserProfileManager* profile = UserProfileManager::instance.get()) profile->UpdateProfile();
}

// A stored day of 0 means no spin is on record. With 5 stored, the 5th gives false and the 6th
// gives true.
void FortuneWheelManager::CheckDate() {
    const std::int32_t lastDay = Engine::current().settings().getInt(LastDaySpin);
    const DateTime today = WallClock::now();
    Log::info("Spinner lastDay: " + std::to_string(lastDay));
    Log::info("ToDay: " + formatDateTime(today));
    // The day of the month only: a spin on the 5th also blocks the 5th of a
    // later month when no spin was made in between.
    isSpinAvailable = lastDay == 0 || lastDay != today.day;
    Log::info(std::string("isSpinAvailable:") + (isSpinAvailable ? "True" : "False"));
}

void FortuneWheelManager::TurnWheel() {
    if (isStarted) {
        Log::warning("FortuneWheelManager: the wheel is already spinning; the second spin is refused");
        return;
    }
    if (!isSpinAvailable) {
        Log::warning("FortuneWheelManager: no spin is available now; the spin is refused");
        return;
    }
    currentLerpRotationTime = 0;
    sectorsAngles = WheelPrizeTable::sectorsAngles();

    int index = Random::Range(0, WheelPrizeTable::kSectors);
    if (index < 0 || index >= WheelPrizeTable::kSectors) {
        Log::error("FortuneWheelManager: drawn sector " + std::to_string(index) + " is out of range; using 0");
        index = 0;
    }
    finalAngle = WheelPrizeTable::finalAngleFor(sectorsAngles[static_cast<std::size_t>(index)]);
    // The prize is known now and stored before the spin is marked as made,
    // so no way of cutting the spin short can lose it.
    const int prize = WheelPrizeTable::coinsAt(static_cast<int>(WheelPrizeTable::landingAngleOf(finalAngle)));
    WheelPendingPrize::begin(Engine::current().settings(), prize, WallClock::now().day);

    // Set only after the prize is stored, because onDestroy relies on this flag to know that there
    // is a record to settle.
    isStarted = true;
    startRoutine(UpdateCoinsAmount());

    isSpinAvailable = false;
    refreshControls();

    Engine::current().settings().setInt(LastDaySpin, WallClock::now().day);
    AchievementInterface::Increment(kSpinCounterId);
}

void FortuneWheelManager::update() {
    if (!isStarted) return;
    currentLerpRotationTime += Engine::current().time().deltaTime();
    if (currentLerpRotationTime > kSpinSeconds) {
        // Pinned to the full duration so that the last frame draws the wheel exactly at its end
        // position.
        currentLerpRotationTime = kSpinSeconds;
        isStarted = false;
        // The next spin starts from this angle, and the award is read from it, so it must be set
        // before GiveAwardByAngle. The drawing below is not disturbed: the easing gives 1 here,
        // and startAngle + (finalAngle - startAngle) is still finalAngle.
        startAngle = WheelPrizeTable::landingAngleOf(finalAngle);
        GiveAwardByAngle();
        refreshControls();
    }
    const float s = std::clamp(eased(currentLerpRotationTime / kSpinSeconds), 0.0f, 1.0f);
    const float angle = startAngle + (finalAngle - startAngle) * s;
    if (GameObject* circle = Circle.get()) circle->transform().localRotation = Quaternion::euler({0, 0, angle});
}

void FortuneWheelManager::GiveAwardByAngle() {
    RewardCoins(WheelPrizeTable::coinsAt(static_cast<int>(startAngle)));
}

void FortuneWheelManager::RewardCoins(std::int32_t awardCoins) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Compares before adding, so the sum cannot overflow: with a total 300 below the maximum, an
    // award of 500 stops at the maximum.
    CurrentCoinsAmount = CurrentCoinsAmount > kMax - awardCoins ? kMax : CurrentCoinsAmount + awardCoins;
    SettingsStore& settings = Engine::current().settings();
    // Settling pays the stored prize, so the direct payment must stay in the other branch or the
    // spin would be paid twice.
    if (WheelPendingPrize::isPending(settings)) {
        WheelPendingPrize::settle(settings);
    } else {
        // The record could not be kept (a store that lost its write): pay directly.
        Log::warning("FortuneWheelManager: no stored prize for this spin; paying " + std::to_string(awardCoins));
        const std::int32_t balance = UserProfileManager::Coins();
        UserProfileManager::setCoins(balance > kMax - awardCoins ? kMax : balance + awardCoins);
    }
    showCoins(awardCoins);
    startRoutine(UpdateCoinsAmount());
    if (UserProfileManager* profile = UserProfileManager::instance.get()) profile->UpdateProfile();
}

Routine FortuneWheelManager::UpdateCoinsAmount() {
    float elapsed = 0;
    while (elapsed < kCountUpSeconds) {
        // Both ends are read again each frame, so an award arriving during the count moves the
        // target. From 500 to 1500, half the time shows 1000.
        const double from = PreviousCoinsAmount;
        const double to = CurrentCoinsAmount;
        showCoins(static_cast<std::int64_t>(std::floor(from + (to - from) * (elapsed / kCountUpSeconds))));
        elapsed += Engine::current().time().deltaTime();
        co_await EndOfFrame();
    }
    // The loop stops short of the exact target, so the final value is set here and becomes the
    // start of the next count.
    PreviousCoinsAmount = CurrentCoinsAmount;
    showCoins(CurrentCoinsAmount);
}

void FortuneWheelManager::ShowWheel(bool state) {
    if (GameObject* canvas = SpinnerCanvas.get()) canvas->setActive(state);
    // The label goes back to "0" on closing as well as on opening.
    if (Text* label = RewardedCoinText.get()) label->text = "0";
}

// The granted spin lives only in the static flag and leaves the stored day untouched; the next
// start works the flag out again from that day.
void FortuneWheelManager::AvailSpin() {
    isSpinAvailable = true;
    refreshControls();
}

void FortuneWheelManager::refreshControls() {
    // While the wheel turns, the button is disabled and the offer hidden. At rest exactly one of
    // them is on: the button if a spin is available, otherwise the video offer.
    if (Button* button = TurnButton.get()) button->interactable = isSpinAvailable && !isStarted;
    if (GameObject* offer = SpinVideoOffer.get()) offer->setActive(!isSpinAvailable && !isStarted);
}

void FortuneWheelManager::showCoins(std::int64_t amount) {
    if (Text* label = RewardedCoinText.get()) label->text = CoinAmount::format(amount);
}

}  // namespace vantor
