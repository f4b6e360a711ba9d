/*
 * Runs the trump choice from the end of the deal to the display of the chosen suit. trumpSelection
 * looks at GameController::TrumpCaller and either lets the ComputerBot choose or opens the panel
 * and sets isPlayerTrumpSelector. That flag is the gate for onClick, which stores the suit in the
 * GameController and has it checked there. showTrumpSuite then closes the panel and puts up the
 * picture. The GameController's gameOverText is borrowed for the prompt in between.
 */
#include "match/TrumpSelectionManager.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "match/ComputerBot.h"
#include "match/GameController.h"
#include "profile/AchievementInterface.h"

#include <string>

namespace vantor {

// Looked up afresh on each call and null when the table object has no GameController, so callers
// test the result.
GameController* TrumpSelectionManager::controller() const {
    return gameObject().getComponent<GameController>();
}

void TrumpSelectionManager::awake() {
    changeSuiteSymbols(false);
    if (trumpSuitImage) trumpSuitImage->setVisible(false);
    if (selectTrumpMessageText) selectTrumpMessageText->setVisible(false);
    showTrumpSelectorName();
}

// With a caller other than 1 or 2 the label keeps the text it had.
void TrumpSelectionManager::showTrumpSelectorName() {
    if (!trumpSelectorNameText) return;
    if (GameController::TrumpCaller == 1)
        trumpSelectorNameText->text = "Trump caller: Computer";
    else if (GameController::TrumpCaller == 2)
        trumpSelectorNameText->text = "Trump caller: You";
}

void TrumpSelectionManager::changeSuiteSymbols(bool state) {
    if (TrumpSelectionPanel) TrumpSelectionPanel->setActive(state);
}

void TrumpSelectionManager::trumpSelection() {
    if (GameController::TrumpCaller == 1) {
        ComputerBot* bot = gameObject().getComponent<ComputerBot>();
        if (!bot) {
            Log::error("TrumpSelectionManager: no ComputerBot to choose the trump");
            return;
        }
        bot->chooseTrumpSuite();
    } else if (GameController::TrumpCaller == 2) {
        changeSuiteSymbols(true);
        // The prompt borrows the game-over label; showTrumpSuite hides it again once the trump is
        // shown.
        if (GameController* gc = controller(); gc && gc->gameOverText) {
            gc->gameOverText->text = "Choose the trump suit";
            gc->gameOverText->setVisible(true);
        }
        isPlayerTrumpSelector = true;
    } else {
        Log::warning("TrumpSelectionManager: no trump caller (" + std::to_string(GameController::TrumpCaller) +
                     "), so nobody chooses the trump");
    }
}

void TrumpSelectionManager::onClick(int suite) {
    if (!isPlayerTrumpSelector) return;
    // Cleared before anything else, so a second click finds the gate shut and cannot change the
    // trump or count another achievement.
    isPlayerTrumpSelector = false;
    if (suite < 0 || suite > 4) {
        Log::warning("TrumpSelectionManager: there is no suite " + std::to_string(suite) +
                     "; the trump is chosen automatically");
        suite = 0;
    }
    GameController* gc = controller();
    if (!gc) {
        Log::error("TrumpSelectionManager: no GameController on '" + gameObject().name() + "'");
        return;
    }
    // Stored before the check, which is given no suit of its own.
    gc->TrumpSuite = suite;
    gc->checkSelectedTrump();
    // The achievement numbers do not follow the suit order. The automatic choice, 0, counts for
    // none.
    switch (suite) {
        case 1: AchievementInterface::Increment(105); break;
        case 2: AchievementInterface::Increment(106); break;
        case 3: AchievementInterface::Increment(104); break;
        case 4: AchievementInterface::Increment(103); break;
        default: break;
    }
}

void TrumpSelectionManager::showTrumpSuite(int TrumpSuite) {
    changeSuiteSymbols(false);
    // Anything outside 0 to 4 would index past the five pictures.
    if (TrumpSuite < 0 || TrumpSuite > 4) {
        Log::warning("TrumpSelectionManager: no picture for suite " + std::to_string(TrumpSuite));
        return;
    }
    const auto chosen = static_cast<std::size_t>(TrumpSuite);
    // Suit 2 removes pictures 0, 1, 3 and 4. For 0 they all stay, so that a later call with the
    // suit that was settled still finds its picture.
    if (TrumpSuite != 0) {
        for (std::size_t i = 0; i < suiteCards.size(); ++i)
            if (i != chosen && suiteCards[i]) Engine::current().destroy(suiteCards[i].get());
    }
    GameObject* picture = suiteCards[chosen].get();
    // The scene lays every picture where the trump is shown.
    if (picture)
        if (auto* image = picture->getComponent<Image>()) image->setVisible(true);
    if (GameController* gc = controller(); gc && gc->gameOverText) gc->gameOverText->setVisible(false);
    if (selectTrumpMessageText) {
        selectTrumpMessageText->text = "Trump Suit";
        selectTrumpMessageText->setVisible(true);
    }
    // Without a picture the image still appears, with the sprite it already had.
    if (trumpSuitImage) {
        auto* image = picture ? picture->getComponent<Image>() : nullptr;
        if (image) trumpSuitImage->sprite = image->sprite;
        trumpSuitImage->setVisible(true);
    }
}

}  // namespace vantor
