#include "modes/MatchAutoPlayer.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MultiPlayerGameController.h"

#include <vector>

namespace vantor {

void MatchAutoPlayer::update() {
    MultiPlayerGameController* gc = MultiPlayerGameController::instance.get();
    if (!gc || finished_) return;

    // A game over: counted from the controller, since the host's next game
    // may hide this machine's panel before it is seen here.
    if (gc->gamesOver() > gamesOver_) {
        gamesOver_ = gc->gamesOver();
        const int w = gc->lastWinner();
        if (w >= 0 && w <= 2) ++wins_[w];
        if (gamesOver_ >= games_) {
            finished_ = true;
            return;
        }
    }
    if (gc->scoreBoard && gc->scoreBoard->activeSelf()) {
        gc->OnClickPlayAgain();
        return;
    }

    // The suit choice, when this machine calls trump.
    auto* tsm = gc->gameObject().getComponent<MPTrumpSelectionManager>();
    if (tsm && tsm->TrumpSelectionPanel && tsm->TrumpSelectionPanel->activeSelf()) {
        tsm->onClick(std::uniform_int_distribution<int>(0, 4)(random_));
        return;
    }

    // A card, when this machine may play: its turn, and its buttons on.
    if (gc->whoseTurn != gc->myPosition || !gc->localSeat()) return;
    std::vector<int> legal;
    for (int n = 1; n <= 15; ++n) {
        GameObject* g = gc->localSeat()->getPlayerSelectedCardObject(n);
        if (!g || g->pendingDestroy()) continue;
        const Button* b = g->getComponent<Button>();
        if (b && !b->interactable) continue;
        if (gc->isValidPlayerMove(n)) legal.push_back(n);
    }
    if (legal.empty()) return;
    gc->OnPlayerClickCard(legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random_)]);
}

}  // namespace vantor
