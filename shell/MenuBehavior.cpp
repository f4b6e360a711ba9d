#include "shell/MenuBehavior.h"

#include "net/NetworkManager.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "match/GameController.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "platform/LocalNetwork.h"
#include "profile/NotificationManager.h"
#include "profile/StorageHandler.h"
#include "services/MoreGames.h"
#include "services/Toast.h"
#include "shell/SceneController.h"
#include "shell/SlideShowContents.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace vantor {

namespace {
constexpr std::int32_t kMenuBet = 500;
constexpr const char* kMoreGamesData = "App_Data";
constexpr const char* kNetworkManager = "NetworkManager";
}  // namespace

void MenuBehavior::awake() {
    if (Engine::current().activeSceneName() != SceneController::MAINMENU) return;
    resetForMenu();
}

void MenuBehavior::resetForMenu() {
    showTryMoreAppPopUp(false);
    if (ExitPopup) ExitPopup->setActive(false);

    // The menu's quick-play buttons always play for the standard bet; the
    // table choice overwrites one of these just before it starts a match.
    GameController::setBetCoins(kMenuBet);
    MultiPlayerGameController::setBetCoins(kMenuBet);

    // The next match draws its trump caller anew.
    GameController::TrumpCaller = -1;
    MultiPlayerGameController::TrumpCaller = -1;
    MultiPlayerGameController::isFistGamePlay = true;

    endConnection();
}

void MenuBehavior::endConnection() {
    try {
        // A lobby kept past its scene still holds the session: stop hosting
        // and the client before the object goes.
        GameObject* lobby = Engine::current().find(kNetworkManager);
        if (!lobby) throw std::runtime_error(std::string("there is no object named \"") + kNetworkManager + "\"");
        if (auto* manager = lobby->getComponent<NetworkManager>(); manager && manager->isNetworkActive()) {
            manager->StopHost();
            manager->StopClient();
        }
        Engine::current().destroy(lobby);
    } catch (const std::exception& e) {
        Log::info(std::string("No Game Object Found ") + e.what());
    }
}

void MenuBehavior::update() {
    Engine& engine = Engine::current();
    if (engine.activeSceneName() != SceneController::MAINMENU) return;
    // Escape is also the phone's back key. It reaches the menu only when no
    // panel is open over it (the open one takes the key): then it asks
    // whether to leave the game.
    if (engine.input().backPressed()) askToLeave();
}

void MenuBehavior::onClick(int choice) {
    switch (choice) {
        case 0:
            if (hasCoin(GameController::BetCoins())) load(SceneController::SETUPGAME);
            break;
        case 1:
            SlideShowContents::slideShowNumber = 2;
            load(SceneController::SLIDESHOW);
            break;
        case 2:
            SlideShowContents::slideShowNumber = 1;
            load(SceneController::SLIDESHOW);
            break;
        case 3:
            moreGames();
            break;
        case 4:
            load(SceneController::MAINMENU);
            break;
        case 5:
            if (!LocalNetwork::available()) {
                Toast::ShowToast(LocalNetwork::reason(), Toast::BOTTOM, Toast::LONG);
                break;
            }
            if (hasCoin(MultiPlayerGameController::BetCoins())) load(SceneController::MULTIGAME);
            break;
        case 6:
            load(SceneController::CUSTOMETABLE);
            break;
        default:
            break;
    }
}

void MenuBehavior::onClickMenuSetupGame() { onClick(4); }

void MenuBehavior::moreGames() {
    // The pop-up always opens, and says so when it has nothing to show: the
    // exit dialog is never the answer to "More Games".
    if (MoreGames::canFetch()) {
        showTryMoreAppPopUp(true);
        return;
    }
    // Offline (or without a feed address): the list can only come from what
    // an earlier visit stored.
    std::optional<nlohmann::json> stored;
    try {
        stored = StorageUtilities::StorageHandler::LoadData(kMoreGamesData);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception :") + e.what());
    }
    if (stored) {
        MoreGames::isLoaded = true;
        showTryMoreAppPopUp(true);
        return;
    }
    setPopUpShown(true);  // no "tap an app" toast over a pop-up without apps
    MoreGames* list = TryMoreAppsPopUp ? TryMoreAppsPopUp->gameObject().getComponent<MoreGames>() : nullptr;
    if (!list) return;
    if (list->url.empty())
        list->showStatus(MoreGames::kEmptyText, false);
    else
        list->showStatus(MoreGames::kOfflineText, true);
}

void MenuBehavior::ConfirmExit(bool state) {
    if (state)
        Engine::current().requestQuit();
    else if (ExitPopup)
        ExitPopup->setActive(false);
}

void MenuBehavior::askToLeave() {
    if (ExitPopup) ExitPopup->setActive(true);
}

void MenuBehavior::showTryMoreAppPopUp(bool state) {
    setPopUpShown(state);
    if (state) Toast::ShowToast("Tap a game to open it in the store", Toast::BOTTOM, Toast::MEDIUM);
}

void MenuBehavior::setPopUpShown(bool state) {
    if (TryMoreAppsPopUp) {
        TryMoreAppsPopUp->alpha = state ? 1.0f : 0.0f;
        TryMoreAppsPopUp->interactable = state;
        TryMoreAppsPopUp->blocksRaycasts = state;
    }
    // Opened, the list is wanted now.
    if (state) MoreGames::startLoading = true;
}

bool MenuBehavior::hasCoin(int bet) {
    auto* notification = gameObject().getComponent<NotificationManager>();
    if (!notification) {
        Log::error("MenuBehavior on '" + gameObject().name() +
                   "': no NotificationManager to check the coins; the match is not opened");
        return false;
    }
    return notification->HasCoin(bet);
}

void MenuBehavior::load(const std::string& scene) { SceneController::open(scene, "MenuBehavior"); }

}  // namespace vantor
