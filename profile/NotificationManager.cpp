#include "profile/NotificationManager.h"

#include "cards/Constants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "platform/DailyRewardCalendar.h"
#include "profile/CoinAmount.h"
#include "profile/FortuneWheelManager.h"
#include "services/AdManager.h"
#include "services/Toast.h"

#include <limits>

namespace vantor {

namespace {
constexpr const char* kMenu = "Menu";
}  // namespace

bool NotificationManager::HasCoin(int coin) {
    Engine& engine = Engine::current();
    // The store, not the held value: it is what every change has written.
    const int balance = engine.settings().readInt("coins", 0, std::numeric_limits<std::int32_t>::max(), 0);
    // Wherever the scene has the notice, the player stays and is told why:
    // a silent trip to the menu would leave him guessing.
    GameObject* panel = notice.get();
    if (balance < coin && (panel || engine.activeSceneName() == kMenu)) {
        if (panel) {
            askedCoin_ = coin;
            if (Text* text = reasonText.get()) text->text = reason(balance, coin);
            showNextFreeCoins(balance);
            panel->setActive(true);
        } else {
            Log::warning("NotificationManager: no notice panel to tell the player he has too few coins");
        }
        return false;
    }
    if (balance >= coin) return true;
    // Not the scene's loader: this is a way out, not a scene change the
    // player asked for.
    engine.loadScene(kMenu);
    return false;
}

void NotificationManager::CloseNotice() {
    askedCoin_ = 0;
    if (GameObject* panel = notice.get()) panel->setActive(false);
}

void NotificationManager::update() {
    GameObject* panel = notice.get();
    if (!panel || !panel->activeSelf() || askedCoin_ <= 0) return;
    const int balance = Engine::current().settings().readInt("coins", 0, std::numeric_limits<std::int32_t>::max(), 0);
    if (balance >= askedCoin_) {
        CloseNotice();
        return;
    }
    if (Text* text = reasonText.get()) text->text = reason(balance, askedCoin_);
    showNextFreeCoins(balance);
}

void NotificationManager::WatchVideoForCoins() {
    if (AdManager* ads = AdManager::instance.get())
        ads->ShowAd(2);
    else
        Log::warning("NotificationManager: no advert manager; no video can be shown");
}

std::string NotificationManager::nextFreeCoins() {
    const bool spin = FortuneWheelManager::isSpinAvailable;
    std::string out = std::string("Free spin: ") + (spin ? "ready now" : "tomorrow");
    // Away from the menu the calendar is not loaded; saying "tomorrow" for a
    // gift that may be waiting would send the player away for nothing.
    if (auto* calendar = Engine::current().findObjectOfType<DailyRewardCalendar>(true))
        out += std::string("   Daily gift: ") +
               (calendar->initialized() && calendar->availableDay() > 0 ? "ready now" : "tomorrow");
    else if (spin)
        out += " on the menu";
    return out;
}

std::string NotificationManager::reason(int balance, int coin) {
    return "You have " + CoinAmount::withUnit(balance) + "; the bet is " + CoinAmount::format(coin) + ".";
}

void NotificationManager::showNextFreeCoins(int balance) {
    Text* text = nextFreeCoinsText.get();
    if (!text) return;
    text->text = nextFreeCoins();
    // Depends on the smallest bet, not the one asked for: a balance of 700 against a bet of 1000
    // opens the notice but hides this text.
    text->setVisible(balance < kSmallestBet);
}

void NotificationManager::GetCoin() {
    Toast::ShowToast("Watch a video for " + CoinAmount::format(Constants::AD_REWARD) + " free coins", Toast::BOTTOM,
                     Toast::LONG);
}

}  // namespace vantor
