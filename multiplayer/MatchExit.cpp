#include "multiplayer/MatchExit.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/StaticRegistry.h"
#include "match/GameRecord.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/Session.h"
#include "profile/UserProfileManager.h"

namespace vantor {

std::string MatchExit::lastNotice_;

namespace {
const bool g_resetRegistered = StaticRegistry::add([] { MatchExit::forgetLastNotice(); });
}  // namespace

std::string MatchExit::question() const {
    const MatchSeat* other = gc_.opponentSeat();
    const int bet = gc_.betAtStake();
    if (bet <= 0 || !other) return "Leave the game?";
    return "Leave the game? You lose your bet of " + std::to_string(bet) + " to " + other->shownName();
}

void MatchExit::leave() {
    (void)g_resetRegistered;
    if (!gc_.ledger_.gameInProgress()) return;
    if (!gc_.joining()) {
        gc_.CallRpcForfeit(1);
    } else if (MatchSeat* me = gc_.localSeat()) {
        me->CallCmdLeave();
    }
    // The scene (and the connection with it) goes next: what was said goes
    // out first, or the other machine would see a drop and refund.
    if (Session* s = gc_.session()) s->flush();
    settle(gc_.myPosition);
}

MatchExit::Verdict MatchExit::joinerLeaves(const MatchSeat& from) {
    if (from.PlayerID() != 2) return std::string("a leave from the host's own player");
    if (!gc_.ledger_.gameInProgress()) return std::string("no game is running");
    settle(2);
    return std::nullopt;
}

void MatchExit::settle(int leaver) {
    const int me = gc_.myPosition;
    const bool won = leaver != me;
    const int bet = gc_.ledger_.bet();
    const int paid = gc_.ledger_.forfeit(won);
    gc_.stopAllRoutines();
    gc_.labels_.stopBlinking();
    gc_.showWhoseTurn(false);
    gc_.whoseTurn = -1;
    const MatchSeat* gone = gc_.seat(leaver);
    const std::string name = gone ? gone->shownName() : std::string("The other player");
    notice_ = won ? name + " left the game; you win the pot of " + std::to_string(paid)
                  : "You left the game and lost your bet of " + std::to_string(bet);
    lastNotice_ = notice_;
    Log::info("MultiPlayerGameController: forfeit: " + notice_);
    const int mine = me == 1 ? gc_.playerOneScore : gc_.playerTwoScore;
    const int theirs = me == 1 ? gc_.playerTwoScore : gc_.playerOneScore;
    GameRecord::end(gc_.view(3 - leaver), mine, theirs, UserProfileManager::Coins());
    if (won) endPending_ = true;
}

void MatchExit::shortOfCoins(int pid) {
    const MatchSeat* player = gc_.seat(pid);
    const std::string who =
        pid == gc_.myPosition ? "You do" : (player ? player->shownName() : "The other player") + " does";
    shortfall_ = who + " not have the " + std::to_string(MultiPlayerGameController::BetCoins()) + " coins for this bet";
    Log::info("MultiPlayerGameController: " + shortfall_);
    if (gc_.gameOverText) {
        gc_.gameOverText->text = shortfall_;
        gc_.gameOverText->setVisible(true);
    }
    if (gc_.scoreBoardHeading) gc_.scoreBoardHeading->text = shortfall_;
}

bool MatchExit::endForShortfall() {
    if (shortfall_.empty()) return false;
    if (gc_.gameOverText) {
        gc_.gameOverText->text = shortfall_;
        gc_.gameOverText->setVisible(true);
    }
    if (gc_.onMatchOver)
        gc_.onMatchOver(shortfall_);
    else
        Engine::current().loadScene("Menu");
    return true;
}

void MatchExit::update() {
    if (!endPending_) return;
    endPending_ = false;
    if (gc_.onMatchOver) gc_.onMatchOver(notice_);
}

}  // namespace vantor
