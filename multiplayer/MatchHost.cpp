/*
 * Runs the match on the host: it deals, settles the trump, passes the turn, scores tricks and
 * games, and judges the joining player's commands. The referee holds the authoritative table, and
 * what it accepts is then announced through remote calls. deal() ends by asking the trump caller
 * for a suit, trumpChosen() reveals the result or starts the automatic choice, and beginPlay()
 * gives the caller the first turn. playOwn() and applyJoinerMove() leave a finished trick's winner
 * in trickWinner_, which evaluateTrick() consumes before it passes the lead or starts endGame().
 */
#include "multiplayer/MatchHost.h"

#include "cards/Dealer.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "match/AutomaticTrump.h"
#include "multiplayer/MPScoreCardManager.h"
#include "multiplayer/MPTrumpSelectionManager.h"
#include "multiplayer/MatchSeat.h"
#include "multiplayer/MultiPlayerGameController.h"
#include "profile/UserProfileManager.h"
#include "services/GamePreferences.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

namespace vantor {


// ---- the deal and the trump ------------------------------------------------------

Routine MatchHost::deal() {
    const int c = MultiPlayerGameController::TrumpCaller;
    if (c != 1 && c != 2) {
        Log::error("MultiPlayerGameController: no trump caller; nothing is dealt");
        co_return;
    }
    Dealer* d = gc_.dealer ? gc_.dealer->getComponent<Dealer>() : nullptr;
    if (!d) {
        Log::error("MultiPlayerGameController: no dealer; nothing is dealt");
        co_return;
    }
    // The whole deal in dealing order, so the referee knows every slot.
    std::array<CardValue, rules::kDeckSize> deck{};
    // Index i is the i-th card dealt, not a place on the table; dealtSlot() below turns it into a
    // player and a card number, depending on who calls trump.
    for (auto& card : deck) card = d->DealACard();
    try {
        // Done before any card is sent, so a deck the referee rejects leaves both tables without
        // cards.
        referee_.startGame(deck, c);
    } catch (const std::exception& e) {
        Log::error(std::string("MultiPlayerGameController: the deal is not a deck: ") + e.what());
        co_return;
    }
    // The hands and closed rows one card at a time, the open rows at once
    // (they lie hidden until the trump is known).
    for (int i = 0; i < rules::kDeckSize; ++i) {
        const rules::DealtSlot at = rules::dealtSlot(c, i);
        const rules::TableRow row = rules::rowOf(at.cardNumber);
        const int place = rules::placeInRow(at.cardNumber);
        if (row == rules::TableRow::Open) {
            gc_.CallRpcAssignHandOpenCard(deck[static_cast<std::size_t>(i)], at.player, place);
            continue;
        }
        co_await Wait(gc_.waitTime);
        // The last argument tells the rows apart: 1 for the hand, 2 for the closed row.
        gc_.CallRpcAssignCard(deck[static_cast<std::size_t>(i)], at.player, place, row == rules::TableRow::Hand ? 1 : 2);
    }
    // The referee leaves the deal before the caller is asked, and the question goes to the
    // caller's connection alone.
    referee_.dealEnded();
    if (MatchSeat* caller = gc_.seat(c)) caller->CallTargettrumpSelection(caller->netCon());
}

// Three cases: an automatic choice already made is shown, a suit picked by the caller is shown,
// and a suit of 0 starts the automatic choice.
void MatchHost::trumpChosen() {
    MPTrumpSelectionManager* tsm = gc_.trumpManager();
    if (!tsm) {
        Log::error("MultiPlayerGameController: no MPTrumpSelectionManager");
        return;
    }
    if (gc_.isAutoTrumpSelect) {
        gc_.CallRpcshowOpenCards(true);
        tsm->CallRpcshowTrumpSuite(gc_.TrumpSuite);
    } else if (gc_.TrumpSuite != 0) {
        tsm->CallRpcshowTrumpSuite(gc_.TrumpSuite);
        gc_.CallRpcshowOpenCards(true);
    } else {
        tsm->changeSuiteSymbols(false);
        // Set before the routine starts, so another call takes the first branch and does not start
        // a second draw.
        gc_.isAutoTrumpSelect = true;
        gc_.startRoutine(automaticTrump());
    }
}

Routine MatchHost::automaticTrump() {
    const int c = MultiPlayerGameController::TrumpCaller;
    if (!referee_.inGame() || (c != 1 && c != 2)) co_return;
    // Two of the first four open cards; the fifth is never shown.
    const auto [a, b] = AutomaticTrump::drawTwo();
    for (int i = 0; i < 5; ++i) gc_.CallRpcShowCardForTrumSelection(i, i == a || i == b);
    // Both tables show the two cards before the trump they make.
    co_await WaitUntil([this] { return !gc_.showingAutomatic_; });
    // The open row begins at slot 11, so a drawn index of 2 reads slot 13. The cards come from the
    // referee's table, not from what is displayed.
    const CardValue first = referee_.table().slot(c, 11 + a).card;
    const CardValue second = referee_.table().slot(c, 11 + b).card;
    gc_.TrumpSuite = AutomaticTrump::suitOf(first, second);
    // No player picked this suit, so the referee learns it here and not through chooseTrump() as
    // in cmdSetTrump().
    referee_.settleAutomaticTrump(gc_.TrumpSuite);
    if (MPTrumpSelectionManager* tsm = gc_.trumpManager()) tsm->CallRpcshowTrumpSuite(gc_.TrumpSuite);
    co_await Wait(GamePreferences::paced(gc_.presenter_.timings.automaticSettled));
    gc_.CallRpcshowOpenCards(false);
}

void MatchHost::beginPlay() {
    const int caller = MultiPlayerGameController::TrumpCaller;
    // The variable alone would not move the turn on the joining machine, which does not take its
    // turn from it; the remote call at the end does that.
    gc_.NetworkwhoseTurn(caller);
    if (referee_.inGame()) referee_.beginPlay();
    gc_.CallRpcsetTurn(caller);
}

// ---- play --------------------------------------------------------------------------

void MatchHost::playOwn(int cardNumber) {
    const rules::TableState& t = referee_.table();
    // The lead, the card and the card beneath are read before play(), because t refers to the
    // referee's live table, which that call changes.
    const bool leads = t.leading();
    const CardValue value = t.slot(1, cardNumber).card;
    const int under = t.uncovers(1, cardNumber);
    const rules::PlayOutcome outcome = referee_.play(1, cardNumber);
    if (outcome.trickComplete) trickWinner_ = outcome.trickWinner;
    MatchSeat* me = gc_.seat(1);
    // An under of 0 means that the play uncovers nothing.
    if (me && under) me->CallRpcViewCard(rules::placeInRow(under));
    if (me) me->CallRpcThrowCard(value);
    gc_.CallRpcAnimateMovePlayer(cardNumber, 1);
    // The turn is announced after the card, so a joining machine's copy has
    // the card when it is told the turn has passed.
    if (leads) {
        gc_.NetworkwhoseTurn(2);
        gc_.CallRpcsetTurn(2);
    }
}

Routine MatchHost::evaluateTrick() {
    const int winner = trickWinner_;
    if (winner != 1 && winner != 2) co_return;
    // Taken and cleared at once, so a second start of this routine finds 0 and does not score the
    // trick again.
    trickWinner_ = 0;
    // Until the trick is off the table nobody plays to the next one.
    settlingTrick_ = true;
    gc_.CallRpcUpdateScore(winner);
    co_await Wait(gc_.presenter_.timings.trickShown);
    settlingTrick_ = false;
    gc_.CallRpchideTableCard();
    gc_.NetworkisFirstPlayer(true);
    // After the last trick no turn is announced; the game is paid out instead.
    if (referee_.table().phase() == rules::TablePhase::Over) {
        gc_.startRoutine(endGame());
        co_return;
    }
    gc_.NetworkplayerOnePlayed(false);
    gc_.NetworkplayerTwoPlayed(false);
    // The winner of the trick leads the next one.
    gc_.CallRpcsetTurn(winner);
}

// Pays a decided game and returns its winner. With a bet of 500 the winner is sent 1000, the own
// stake and the other's, and the loser 0. On a draw it pays nothing and leaves that to endGame().
int MatchHost::chooseWinner() {
    const rules::RoundResult result = referee_.table().result();
    gc_.playerOneScore = result.playerOneScore;
    gc_.playerTwoScore = result.playerTwoScore;
    const int bet = MultiPlayerGameController::BetCoins();
    if (result.winner == 1 || result.winner == 2) {
        MatchSeat* winner = gc_.seat(result.winner);
        MatchSeat* loser = gc_.seat(3 - result.winner);
        if (winner) winner->CallTargetUpdateProfile(winner->netCon(), 2 * bet, true);
        if (loser) loser->CallTargetUpdateProfile(loser->netCon(), 0, false);
        if (result.winner == 2) paidToJoiner(2 * bet);
    }
    MPScoreCardManager* card =
        gc_.ScorecardManager ? gc_.ScorecardManager->getComponent<MPScoreCardManager>() : nullptr;
    if (card)
        card->CallRpcAddScore(result.playerOneScore, result.playerTwoScore);
    else
        Log::error("MultiPlayerGameController: no score card to add the game to");
    return result.winner;
}

Routine MatchHost::endGame() {
    gc_.showWhoseTurn(false);
    const int w = chooseWinner();
    gc_.CallRpcGameOver(w);
    // A draw gives each player one bet back, and the host's count for the joining player is told
    // of the same amount.
    if (w == 0) {
        for (MatchSeat* s : {gc_.seat(2), gc_.seat(1)})
            if (s) s->CallTargetUpdateProfile(s->netCon(), MultiPlayerGameController::BetCoins(), true);
        paidToJoiner(MultiPlayerGameController::BetCoins());
    }
    // Must follow the payments, since the coins left after this game decide whether the next bet
    // can be met.
    checkCoinsForNextGame();
    co_await Wait(gc_.presenter_.timings.endShown);
}

// ---- the next bet ------------------------------------------------------------------

void MatchHost::joinerBetTaken(int bet, bool firstGame) {
    // A negative joinerCoins_ means the amount is not known yet. It is read from the seat at the
    // first game only and then kept by the host: 1200 coins less a bet of 500 leaves 700.
    if (MatchSeat* two = gc_.seat(2); two && firstGame && joinerCoins_ < 0) joinerCoins_ = two->coins();
    if (joinerCoins_ >= 0) joinerCoins_ -= bet;
}

// Announces at most one shortfall, the host's first. An unknown joiner amount is not treated as a
// shortage.
void MatchHost::checkCoinsForNextGame() {
    const int bet = MultiPlayerGameController::BetCoins();
    if (UserProfileManager::Coins() < bet)
        gc_.CallRpcShortOfCoins(1);
    else if (joinerCoins_ >= 0 && joinerCoins_ < bet)
        gc_.CallRpcShortOfCoins(2);
}

// ---- what the players ask ------------------------------------------------------------

void MatchHost::resyncTurn() {
    // The joining machine may have taken its card back from the table in its
    // own view; the current turn puts its buttons back.
    if (gc_.whoseTurn == 2 && referee_.inGame() && referee_.table().phase() == rules::TablePhase::Play)
        gc_.CallRpcsetTurn(2);
}

// Common gate for the joining player's card commands. The judge runs only after the sender and the
// table have been checked, so a command refused earlier never reaches the referee. An empty
// verdict means accepted; a string gives the reason.
MatchHost::Verdict MatchHost::joinerPart(const MatchSeat& from, const std::function<Verdict()>& judge) {
    if (from.PlayerID() != 2) return std::string("a card command from the host's own player");
    if (trickOnTable()) return std::string("the trick on the table is still being settled");
    if (auto v = judge()) {
        resyncTurn();
        return v;
    }
    return std::nullopt;
}

// This and the next two commands only report parts of a move to the referee. Nothing is announced
// until cmdAnimateMovePlayer() is accepted and the whole move is applied.
MatchHost::Verdict MatchHost::cmdSetTurn(MatchSeat& from, int i) {
    return joinerPart(from, [&] { return referee_.onSetTurn(i); });
}

MatchHost::Verdict MatchHost::cmdViewCard(MatchSeat& from, int i) {
    return joinerPart(from, [&] { return referee_.onViewCard(i); });
}

MatchHost::Verdict MatchHost::cmdThrowCard(MatchSeat& from, CardValue card) {
    return joinerPart(from, [&] { return referee_.onThrowCard(card); });
}

MatchHost::Verdict MatchHost::cmdAnimateMovePlayer(MatchSeat& from, int i, int pid) {
    if (auto v = joinerPart(from, [&] { return referee_.onAnimateMovePlayer(i, pid); })) return v;
    applyJoinerMove();
    return std::nullopt;
}

void MatchHost::applyJoinerMove() {
    // Valid here because the referee has just accepted the closing command of the move.
    const MatchReferee::Move& m = referee_.completedMove();
    if (m.outcome.trickComplete) trickWinner_ = m.outcome.trickWinner;
    if (MatchSeat* two = gc_.seat(2)) {
        // Places in a row count from 0, so 0 is a real card to uncover and a negative value means
        // none.
        if (m.viewCard >= 0) two->CallRpcViewCard(m.viewCard);
        two->CallRpcThrowCard(m.card);
    }
    gc_.CallRpcAnimateMovePlayer(m.cardNumber, 2);
    // After the card, as for the host's own lead.
    if (m.passesTurn) {
        gc_.NetworkwhoseTurn(1);
        gc_.CallRpcsetTurn(1);
    }
}

MatchHost::Verdict MatchHost::cmdSetTrump(MatchSeat& from, int suite) {
    if (!referee_.inGame()) return std::string("no game is being played");
    // The player number comes from the seat that sent the command, and the check comes first so
    // that a refused choice changes nothing.
    if (auto v = referee_.checkTrump(from.PlayerID(), suite)) return v;
    referee_.chooseTrump(from.PlayerID(), suite);
    if (MPTrumpSelectionManager* tsm = gc_.trumpManager()) tsm->CallRpcsetTrump(suite);
    return std::nullopt;
}

MatchHost::Verdict MatchHost::cmdSendVibrate(MatchSeat& from, double now) {
    if (from.PlayerID() != 2) return std::string("a vibration command from the host's own player");
    if (auto v = referee_.onVibrate(now)) return v;
    // Called on the sender's seat but addressed to seat 1's connection, so the signal reaches the
    // host's player.
    if (MatchSeat* one = gc_.seat(1)) from.CallTargetSendVibrate(one->netCon());
    return std::nullopt;
}

}  // namespace vantor
