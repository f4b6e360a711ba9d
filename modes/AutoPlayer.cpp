#include "modes/AutoPlayer.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Panel.h"
#include "engine/Selectable.h"
#include "match/GameController.h"
#include "match/TrumpSelectionManager.h"
#include "modes/MatchAutoPlayer.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "platform/HouseAdPanel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vantor {

namespace {

// The centre of a control that a click there would reach (nothing covers it).
bool reachable(const GameObject* o, Vector2& point) {
    if (!o || !o->activeInHierarchy() || o->pendingDestroy()) return false;
    const Vector2 centre = o->transform().worldRect().center();
    const Selectable* s = EventSystem::selectableAt(Engine::current(), centre);
    if (!s || &s->gameObject() != o || !s->acceptsInput()) return false;
    point = centre;
    return true;
}

}  // namespace

bool AutoPlayer::nextMove(Vector2& point) {
    GameObject* target = nullptr;
    return nextMove(point, target);
}

bool AutoPlayer::nextMove(Vector2& point, GameObject*& target) {
    Engine& engine = Engine::current();
    auto reachable = [&](GameObject* o, Vector2& p) {
        if (!vantor::reachable(o, p)) return false;
        target = o;
        return true;
    };
    // An advert on screen covers every scene: a video is watched to its end
    // (so it pays), then closed like any advert.
    for (const char* advert : {"HouseRewardedVideo", "HouseInterstitial"}) {
        GameObject* root = engine.find(advert);
        const auto* panel = root && !root->pendingDestroy() ? root->getComponent<HouseAdPanel>() : nullptr;
        if (!panel || !panel->isOpen()) continue;
        if (panel->secondsLeft() > 0) return false;
        return reachable(root->findChild("AdScreen/AdCloseButton"), point);
    }
    const std::string& scene = engine.activeSceneName();
    // At the menu: a new player's name question skipped, the day's reward
    // collected and its window closed; out of coins, the notice's video for
    // more; then the next game.
    if (scene == "Menu") {
        for (const char* name : {"NameSkipButton", "ClaimButton", "PrizeOkButton", "DailyRewardCloseButton",
                                 "NoticeVideoButton", "PlayButton"})
            if (reachable(engine.find(name), point)) return true;
        return false;
    }
    // Out of coins, Play Again opens the notice here: its video, then again.
    if (scene == "Scorecard") {
        for (const char* name : {"NoticeVideoButton", "PlayAgainButton"})
            if (reachable(engine.find(name), point)) return true;
        return false;
    }
    if (scene != "Game") return false;

    auto* trump = engine.findObjectOfType<TrumpSelectionManager>();
    if (trump && trump->isPlayerTrumpSelector) {
        static constexpr std::array<const char*, 5> kButtons = {"Suit1", "Suit2", "Suit3", "Suit4", "SuitAuto"};
        std::uniform_int_distribution<std::size_t> pick(0, kButtons.size() - 1);
        return reachable(engine.find(std::string("TrumpSelectionPanel/") + kButtons[pick(random_)]), point);
    }
    auto* gc = engine.findObjectOfType<GameController>();
    if (!gc || gc->whoseTurn != 2) return false;
    std::vector<GameObject*> playable;
    for (int n = 1; n <= 15; ++n) {
        GameObject* slot = gc->getPlayerSelectedCardObject(n);
        if (slot && !slot->pendingDestroy() && gc->isValidPlayerMove(n)) playable.push_back(slot);
    }
    if (playable.empty()) return false;
    std::uniform_int_distribution<std::size_t> pick(0, playable.size() - 1);
    return reachable(playable[pick(random_)], point);
}

void AutoPlayer::lateUpdate() {
    // At the two-device table this side is played by the match's own player,
    // through the same handlers as the buttons, for matchGames games; then
    // the end-of-game panel stays up to be looked at.
    if (MultiPlayerGameController* gc = MultiPlayerGameController::instance.get()) {
        if (!gc->gameObject().getComponent<MatchAutoPlayer>())
            gc->gameObject().addComponent<MatchAutoPlayer>(matchGames, static_cast<std::uint32_t>(random_()));
        return;
    }
    if (thinking_ && Engine::current().routines().isRunning(thinking_)) return;
    Vector2 point;
    if (nextMove(point)) thinking_ = startRoutine(think());
}

Routine AutoPlayer::think() {
    co_await Wait(kThinkSeconds);
    // The table may have changed while thinking; decide again.
    Vector2 point;
    GameObject* target = nullptr;
    if (!nextMove(point, target)) co_return;
    if (!press_) {
        if (click_) click_(point);
        co_return;
    }
    // With keys: the control's own key, else Return once the focus is on it,
    // else the digit that puts the focus there (or Tab towards it).
    Selectable* control = target->getComponent<Selectable>();
    if (!control) co_return;
    const Panel* panel = target->getComponentInParent<Panel>();
    if (control->shortcut) {
        press_(*control->shortcut, kModNone);
    } else if (const InputField* field = EventSystem::focused();
               field && field->isFocused() && panel && panel->backButton.get() == target->getComponent<Button>()) {
        // A focused text field takes digits and Tab as text: its panel's back
        // button is pressed by the back key instead.
        press_(Key::Escape, kModNone);
    } else if (EventSystem::selected() == control) {
        press_(Key::Enter, kModNone);
    } else {
        const auto candidates = EventSystem::focusCandidates(Engine::current());
        const auto at = std::find(candidates.begin(), candidates.end(), control);
        const auto index = at - candidates.begin();
        if (at != candidates.end() && index < 10)
            press_(static_cast<Key>(static_cast<int>(Key::Digit0) + (index + 1) % 10), kModNone);
        else
            press_(Key::Tab, kModNone);
    }
}

}  // namespace vantor
