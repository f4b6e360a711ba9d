#include "multiplayer/MatchExit.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/StaticRegistry.h"
#include "match/GameRecord.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "net/Session.h"
#include "net/NetStream.h"
#include "profile/UserProfileManager.h"

#include <chrono>

namespace vantor {

std::string MatchExit::lastNotice_;

namespace {
const bool g_resetRegistered = StaticRegistry::add([] { MatchExit::forgetLastNotice(); });
// How long a leave waits for the other machine to confirm it has heard.
constexpr std::chrono::seconds kLeaveWait{3};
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
    Session* s = gc_.session();
    NetConnectionRef link;
    if (!gc_.joining()) {
        gc_.CallRpcForfeit(1);
        if (MatchSeat* two = gc_.seat(2)) link = two->netCon();
    } else if (MatchSeat* me = gc_.localSeat()) {
        me->CallCmdLeave();
        if (s) link = s->connectionToServer();
    }
    // The scene (and the connection with it) goes next. The forfeit counts
    // only once the other machine has it; one that never hears of it sees a
    // drop and refunds, and so does this one.
    if (s && s->streamOf(link) && !delivered(link)) {
        untold();
        return;
    }
    if (s) s->flush();
    settle(gc_.myPosition);
}

bool MatchExit::delivered(const NetConnectionRef& link) {
    Session& s = *gc_.session();
    const std::uint32_t upTo = s.streamOf(link)->sentCount();
    const auto end = std::chrono::steady_clock::now() + kLeaveWait;
    while (true) {
        s.flush();
        const NetStream* stream = s.streamOf(link);
        if (!stream) return false;
        if (stream->acknowledgedCount() >= upTo) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        s.waitForInput(std::chrono::milliseconds(20));
        s.receive();
    }
}

void MatchExit::untold() {
    const int bet = gc_.ledger_.refundUnfinished();
    gc_.stopAllRoutines();
    gc_.labels_.stopBlinking();
    gc_.showWhoseTurn(false);
    gc_.whoseTurn = -1;
    notice_ = "You left the game; the other machine could not be told, so your bet of " + std::to_string(bet) +
              " came back";
    lastNotice_ = notice_;
    Log::warning("MultiPlayerGameController: " + notice_);
}

void MatchExit::otherLeft(int leaver) {
    if (Session* s = gc_.session()) {
        const MatchSeat* gone = gc_.seat(leaver);
        s->acknowledgeNow(gc_.joining() ? s->connectionToServer() : gone ? gone->netCon() : NetConnectionRef{});
    }
    settle(leaver);
}

MatchExit::Verdict MatchExit::joinerLeaves(const MatchSeat& from) {
    if (from.PlayerID() != 2) return std::string("a leave from the host's own player");
    if (!gc_.ledger_.gameInProgress()) return std::string("no game is running");
    otherLeft(2);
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
