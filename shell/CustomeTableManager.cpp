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
#include "profile/UserProfileManager.h"
#include "services/Toast.h"
#include "shell/SceneController.h"

#include <cmath>
#include <limits>

namespace vantor {

namespace {

std::int32_t toInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

void CustomeTableManager::awake() {
    // The screen compares against the balance, which must be known even when
    // the screen is opened before the menu.
    UserProfileManager::loadProfile();
}

void CustomeTableManager::start() {
    // Only the controls judge the bet: the screen opens playable whatever the balance.
    setPlayableLook(true);
    Display();
}

void CustomeTableManager::update() {
    if (Engine::current().input().backPressed()) onClickBack();
    if (coin > kMaxBet - 1) coin = kMaxBet;
    else if (coin <= kMinBet) coin = kMinBet;
    // The look always tells about the bet shown, the one Play would stake,
    // against the balance as it is now.
    setPlayableLook(isPlayable(coin));
    Display();
}

bool CustomeTableManager::isPlayable(std::int64_t bet) { return bet >= kMinBet && bet <= UserProfileManager::Coins(); }

void CustomeTableManager::Display() {
    if (coinText) coinText->text = std::to_string(coin);
}

void CustomeTableManager::setPlayableLook(bool playable) {
    if (coinText) coinText->color = playable ? Color::white() : Color::red();
    if (play1) play1->interactable = playable;
    if (play2) play2->interactable = playable;
}

void CustomeTableManager::moveSlider() {
    // Without notifying: the slider follows the bet, it does not choose it again.
    if (slider) slider->setValueWithoutNotify(static_cast<float>(coin / kSliderStep));
}

void CustomeTableManager::showAmountToast() {
    Toast::ShowToast("Please Select Appropriate Amount !!!!", Toast::BOTTOM, Toast::MEDIUM);
}

void CustomeTableManager::IncrDecrChip(int value) {
    const std::int64_t candidate = static_cast<std::int64_t>(coin) + value;
    if (UserProfileManager::Coins() < candidate || candidate < kMinBet) {
        // The step is refused; the bet shown stays, and so does its look.
        setPlayableLook(isPlayable(coin));
        showAmountToast();
    } else {
        coin = toInt32(candidate);
        Display();
        moveSlider();
        setPlayableLook(true);
    }
    Display();
}

void CustomeTableManager::IncrORDecr(int value) {
    const std::int64_t sum = static_cast<std::int64_t>(coin) + value;
    coin = sum <= kMinBet ? kMinBet : toInt32(sum);
    setPlayableLook(UserProfileManager::Coins() >= coin);
    Display();
}

void CustomeTableManager::OnSliderValueChnage() {
    if (!slider) {
        Log::error("CustomeTableManager: no slider");
        return;
    }
    // The default rounding mode sends halves to the even neighbour.
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(slider->value()));
    Log::info("Slider Value :" + std::to_string(rounded));
    const std::int64_t bet = rounded * kSliderStep;
    if (bet <= UserProfileManager::Coins()) {
        coin = toInt32(bet);
        setPlayableLook(true);
    } else {
        setPlayableLook(isPlayable(coin));
        showAmountToast();
    }
    moveSlider();
    Display();
}

void CustomeTableManager::Reset() {
    coin = kMinBet;
    if (slider) slider->setValueWithoutNotify(static_cast<float>(kMinBet / kSliderStep));
    setPlayableLook(true);
    Display();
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

void CustomeTableManager::load(const std::string& scene) {
    if (SceneController* loader = SceneController::instance.get()) {
        loader->LoadLevel(scene);
        return;
    }
    Log::warning("CustomeTableManager: no scene loader; loading \"" + scene + "\" directly");
    Engine::current().loadScene(scene);
}

}  // namespace vantor
