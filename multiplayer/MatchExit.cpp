/*
 * Ends a running match early, either because a player leaves on purpose or because one lacks the
 * coins for the next bet. A leave is sent first and settled later: leave() notes how many messages
 * the stream has sent, and update() checks each frame whether the other machine has acknowledged
 * that many or the deadline has passed. endLeave() then settles a forfeit if the message was heard
 * and refunds the bet if not. On the machine that stays, otherLeft() acknowledges and settles at
 * once, and update() holds the end back until that answer is delivered or its time runs out.
 */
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

#include <algorithm>
#include <chrono>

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

bool MatchExit::leave() {
    (void)g_resetRegistered;
    // A second call during the wait returns true without sending the forfeit again, and outside a
    // game nothing is sent.
    if (!gc_.ledger_.gameInProgress() || leaving_) return leaving_;
    // The host announces its own forfeit as player 1, while the joining player has to ask through
    // a command on its own seat.
    if (!gc_.joining()) {
        gc_.CallRpcForfeit(1);
    } else if (MatchSeat* me = gc_.localSeat()) {
        me->CallCmdLeave();
    }
    Session* s = gc_.session();
    const NetStream* stream = s ? s->streamOf(link()) : nullptr;
    if (!stream) {
        // No numbered link to wait on: settled here at once.
        if (s) s->flush();
        settle(gc_.myPosition);
        return false;
    }
    // The forfeit counts once the other machine says it has it (a link
    // that drops meanwhile sends it again on its return); until then the
    // table stands still. One it never hears of refunds, as the other does.
    leaving_ = true;
    // Read after the forfeit was issued, so the count includes it. If it is message 42, an
    // acknowledged count of 41 is too few and 42 is enough.
    leaveSent_ = stream->sentCount();
    const double now = gc_.clock ? gc_.clock() : 0.0;
    leaveDeadline_ = now + (gc_.graceSeconds ? gc_.graceSeconds() : 60.0);
    gc_.stopAllRoutines();
    gc_.labels_.stopBlinking();
    if (gc_.gameOverText) {
        gc_.gameOverText->text = "Leaving the game\u2026";
        gc_.gameOverText->setVisible(true);
    }
    s->flush();
    Log::info("MultiPlayerGameController: leaving; waiting for the other machine to hear it");
    return true;
}

// Looked up at each call instead of being stored, so that after a return leaveHeard() reads the
// stream of the connection now in use.
NetConnectionRef MatchExit::link() const {
    Session* s = gc_.session();
    if (!s) return {};
    if (gc_.joining()) return s->connectionToServer();
    const MatchSeat* two = gc_.seat(2);
    return two ? two->netCon() : NetConnectionRef{};
}

void MatchExit::untold() {
    const int bet = gc_.ledger_.refundUnfinished();
    gc_.stopAllRoutines();
    gc_.labels_.stopBlinking();
    gc_.showWhoseTurn(false);
    // A turn of -1 belongs to neither player.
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

// An empty verdict accepts the leave; a string is the reason for refusing it.
MatchExit::Verdict MatchExit::joinerLeaves(const MatchSeat& from) {
    if (from.PlayerID() != 2) return std::string("a leave from the host's own player");
    if (!gc_.ledger_.gameInProgress()) return std::string("no game is running");
    otherLeft(2);
    return std::nullopt;
}

// Both machines may run this with the same leaver and reach opposite results: with leaver 1, the
// host has lost and the joining machine, at position 2, has won.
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
    // The winner is whoever stays: 3 - leaver turns 1 into 2 and 2 into 1.
    GameRecord::end(gc_.view(3 - leaver), mine, theirs, UserProfileManager::Coins());
    // Only the winner prepares a delayed end here. A leaver that waited gets its own from
    // update().
    if (!won) return;
    endPending_ = true;
    // The one who stays lets its answer reach the leaver before its own end
    // closes the link (a link that drops meanwhile is taken back, and the
    // return says it): it ends once the answer is there, or the leaver has
    // gone, or after the wait for a silent peer.
    Session* s = gc_.session();
    const MatchSeat* leaverSeat = gc_.seat(leaver);
    stayerLink_ = !s ? nullptr : gc_.joining() ? s->connectionToServer() : leaverSeat ? leaverSeat->netCon() : nullptr;
    const bool linked = s && s->streamOf(stayerLink_);
    if (!linked) stayerLink_.reset();
    // Without a stream there is no answer to wait for, so the end is due at once; otherwise the
    // grace time is the longest wait.
    endAt_ = (gc_.clock ? gc_.clock() : 0.0) + (linked ? (gc_.graceSeconds ? gc_.graceSeconds() : 60.0) : 0.0);
}

// Only records and shows the shortfall; the match goes on standing until endForShortfall(). The
// verb belongs to the first part, giving "You do not have the 500 coins for this bet" or the name
// with "does not".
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

// Without a stream the leave counts as unheard, which makes endLeave() refund the bet.
bool MatchExit::leaveHeard() const {
    Session* s = gc_.session();
    const NetStream* stream = s ? s->streamOf(link()) : nullptr;
    return stream && stream->acknowledgedCount() >= leaveSent_;
}

void MatchExit::endLeave() {
    if (!leaving_) return;
    // Cleared before settling, so that a further call returns early and the bet is not settled
    // twice.
    leaving_ = false;
    if (leaveHeard()) {
        settle(gc_.myPosition);
        return;
    }
    Session* s = gc_.session();
    const NetStream* stream = s ? s->streamOf(link()) : nullptr;
    Log::warning("MultiPlayerGameController: the other machine has " +
                 (stream ? std::to_string(stream->acknowledgedCount()) : std::string("none")) + " of the " +
                 std::to_string(leaveSent_) + " messages up to the leave");
    untold();
}

void MatchExit::linkBack() {
    if (!leaving_) return;
    const double now = gc_.clock ? gc_.clock() : 0.0;
    // Only ever extends the wait. At time 100 a deadline of 102 becomes 105, while one of 130
    // stays.
    leaveDeadline_ = std::max(leaveDeadline_, now + kAnswerSeconds);
}

void MatchExit::update() {
    if (leaving_) {
        const bool late = (gc_.clock ? gc_.clock() : 0.0) >= leaveDeadline_;
        if (!leaveHeard() && !late) return;
        endLeave();
        endPending_ = true;
        // A time of 0 is already past, so with no stayerLink_ set this same call goes on to report
        // the end.
        endAt_ = 0;
    }
    if (!endPending_) return;
    if (stayerLink_) {
        // On the host the seat's connection is a new one after a return.
        const MatchSeat* two = gc_.seat(2);
        if (!gc_.joining() && two && two->netCon()) stayerLink_ = two->netCon();
        Session* s = gc_.session();
        const bool answered = s && s->delivered(stayerLink_);
        if (!answered && (gc_.clock ? gc_.clock() : 0.0) < endAt_) return;
        stayerLink_.reset();
    } else if ((gc_.clock ? gc_.clock() : 0.0) < endAt_) {
        return;
    }
    // Cleared before the callback, so the end is reported once even if the callback leads back
    // here.
    endPending_ = false;
    if (gc_.onMatchOver) gc_.onMatchOver(notice_);
}

}  // namespace vantor
