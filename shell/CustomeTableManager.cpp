#include "shell/CustomeTableManager.h"

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "match/GameController.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "platform/LocalNetwork.h"
#include "profile/CoinAmount.h"
#include "profile/NotificationManager.h"
#include "profile/UserProfileManager.h"
#include "services/AdManager.h"
#include "services/Toast.h"
#include "shell/SceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {

namespace {

std::int32_t toInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

void refusal(const std::string& why) { Toast::ShowToast(why, Toast::BOTTOM, Toast::MEDIUM); }

}  // namespace

void CustomeTableManager::awake() {
    // The screen compares against the balance, which must be known even when
    // the screen is opened before the menu.
    UserProfileManager::loadProfile();
}

void CustomeTableManager::start() {
    fitSlider();
    setPlayableLook(isPlayable(coin));
    Display();
    showShortfall();
}

void CustomeTableManager::update() {
    if (Engine::current().input().backPressed()) onClickBack();
    if (coin > kMaxBet - 1) coin = kMaxBet;
    else if (coin <= kMinBet) coin = kMinBet;
    // A video watched or a gift claimed changes what the slider may offer.
    fitSlider();
    // The look always tells about the bet shown, the one Play would stake,
    // against the balance as it is now.
    setPlayableLook(isPlayable(coin));
    Display();
    showShortfall();
}

bool CustomeTableManager::isPlayable(std::int64_t bet) { return bet >= kMinBet && bet <= UserProfileManager::Coins(); }

void CustomeTableManager::Display() {
    if (coinText) coinText->text = CoinAmount::format(coin);
    if (balanceText) balanceText->text = "Coins: " + CoinAmount::format(UserProfileManager::Coins());
}

void CustomeTableManager::setPlayableLook(bool playable) {
    if (coinText) coinText->color = playable ? Color::white() : Color::red();
    if (play1) play1->interactable = playable;
    if (play2) play2->interactable = playable;
}

void CustomeTableManager::fitSlider() {
    const std::int64_t balance = UserProfileManager::Coins();
    if (balance == fittedBalance_) return;
    fittedBalance_ = balance;
    range_ = BetRange::forBalance(balance);
    if (Slider* s = slider.get()) {
        // Fitting the track is not the player choosing a bet: the value the
        // slider clamps to on the way is not taken.
        fitting_ = true;
        s->setWholeNumbers(true);
        s->setMinValue(0);
        s->setMaxValue(static_cast<float>(range_.stops()));
        fitting_ = false;
        moveSlider();
        s->interactable = range_.playable;
    }
    if (sliderMinText) sliderMinText->text = CoinAmount::format(range_.min);
    if (sliderMaxText) sliderMaxText->text = range_.playable ? CoinAmount::format(range_.max) : "";
}

void CustomeTableManager::moveSlider() {
    // Without notifying: the slider follows the bet, it does not choose it again.
    if (slider) slider->setValueWithoutNotify(static_cast<float>(range_.stopFor(coin)));
}

std::string CustomeTableManager::shortfallReason() const {
    const std::int64_t balance = UserProfileManager::Coins();
    if (balance < kMinBet)
        return "You have " + CoinAmount::withUnit(balance) + "; the smallest bet is " + CoinAmount::format(kMinBet) +
               ".";
    if (coin > balance)
        return "A bet of " + CoinAmount::format(coin) + " is more than your " + CoinAmount::withUnit(balance) + ".";
    return {};
}

void CustomeTableManager::showShortfall() {
    const std::string why = shortfallReason();
    if (GameObject* row = shortfall.get()) {
        if (row->activeSelf() != !why.empty()) row->setActive(!why.empty());
    }
    if (why.empty()) return;
    if (Text* text = shortfallText.get()) text->text = why + "\n" + NotificationManager::nextFreeCoins();
}

void CustomeTableManager::IncrDecrChip(int value) {
    const std::int64_t candidate = static_cast<std::int64_t>(coin) + value;
    const std::int64_t balance = UserProfileManager::Coins();
    if (balance < candidate || candidate < kMinBet) {
        // The step is refused; the bet shown stays, and so does its look.
        setPlayableLook(isPlayable(coin));
        if (candidate < kMinBet)
            refusal("The smallest bet is " + CoinAmount::withUnit(kMinBet));
        else
            refusal("Not enough coins for a bet of " + CoinAmount::format(candidate) + ": you have " +
                    CoinAmount::format(balance));
    } else {
        coin = toInt32(candidate);
        moveSlider();
        setPlayableLook(true);
    }
    Display();
    showShortfall();
}

void CustomeTableManager::IncrORDecr(int value) {
    const std::int64_t sum = static_cast<std::int64_t>(coin) + value;
    coin = sum <= kMinBet ? kMinBet : toInt32(sum);
    setPlayableLook(UserProfileManager::Coins() >= coin);
    Display();
    showShortfall();
}

void CustomeTableManager::OnSliderValueChnage() {
    if (fitting_) return;
    if (!slider) {
        Log::error("CustomeTableManager: no slider");
        return;
    }
    // The default rounding mode sends halves to the even neighbour.
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(slider->value()));
    Log::info("Slider Value :" + std::to_string(rounded));
    const std::int64_t balance = UserProfileManager::Coins();
    const std::int64_t bet = range_.betAt(static_cast<int>(std::clamp<std::int64_t>(rounded, 0, range_.stops())));
    if (range_.playable && bet <= balance) {
        coin = toInt32(bet);
        setPlayableLook(true);
    } else {
        // Only when the balance fell under the track since it was fitted.
        setPlayableLook(isPlayable(coin));
        refusal(balance < kMinBet ? shortfallReason()
                                  : "Not enough coins for a bet of " + CoinAmount::format(bet) + ": you have " +
                                        CoinAmount::format(balance));
    }
    moveSlider();
    Display();
    showShortfall();
}

void CustomeTableManager::Reset() {
    coin = kMinBet;
    moveSlider();
    setPlayableLook(isPlayable(coin));
    Display();
    showShortfall();
}

void CustomeTableManager::WatchVideoForCoins() {
    // The advert manager says so on screen when no video is ready.
    if (AdManager* ads = AdManager::instance.get())
        ads->ShowAd(2);
    else
        Log::warning("CustomeTableManager: no advert manager; no video can be shown");
}

void CustomeTableManager::OnClickPlay(int i) {
    // No coin check here: the match refuses a bet above the balance when it
    // takes it, and sends the player back to the menu.
    if (i == 1) {
        if (!LocalNetwork::available()) {
            Toast::ShowToast(LocalNetwork::reason(), Toast::BOTTOM, Toast::LONG);
            return;
        }
        MultiPlayerGameController::setBetCoins(coin);
        load(SceneController::MULTIGAME);
    } else if (i == 0) {
        GameController::setBetCoins(coin);
        load(SceneController::SETUPGAME);
    }
}

void CustomeTableManager::onClickBack() { load(SceneController::MAINMENU); }

void CustomeTableManager::load(const std::string& scene) { SceneController::open(scene, "CustomeTableManager"); }

}  // namespace vantor
