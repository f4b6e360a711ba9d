#pragma once

#include "engine/Routine.h"
#include "multiplayer/MatchReferee.h"
#include "rules/CardValue.h"

#include <functional>
#include <optional>
#include <string>

namespace vantor {

class MatchSeat;
class MultiPlayerGameController;

// The host's side of a two-device game: it deals, referees every move (its
// own player's and, part by part, the joining player's commands), settles
// each trick and the game, and tells both machines through the controller's
// remote calls. The joining machine runs none of this.
class MatchHost {
public:
    using Verdict = MatchReferee::Verdict;

    explicit MatchHost(MultiPlayerGameController& gc) : gc_(gc) {}

    const MatchReferee& referee() const { return referee_; }
    bool inGame() const { return referee_.inGame(); }
    const rules::TableState& table() const { return referee_.table(); }
    // A trick's two cards are still on the table: nobody plays yet.
    bool trickOnTable() const { return trickWinner_ != 0 || settlingTrick_; }

    // ---- the deal and the trump ----
    Routine deal();
    // After the trump choice: the chosen suit shown, or the automatic choice.
    void trumpChosen();
    Routine automaticTrump();
    // The open cards have turned on the host: the caller leads.
    void beginPlay();

    // ---- play ----
    // The host's own player plays card n (already found legal).
    void playOwn(int cardNumber);
    Routine evaluateTrick();
    int chooseWinner();
    Routine endGame();

    // ---- what the players ask ----
    // A command of player `from`; a refusal (its reason) changes nothing.
    Verdict cmdSetTurn(MatchSeat& from, int i);
    Verdict cmdViewCard(MatchSeat& from, int i);
    Verdict cmdThrowCard(MatchSeat& from, CardValue card);
    Verdict cmdAnimateMovePlayer(MatchSeat& from, int i, int pid);
    Verdict cmdSetTrump(MatchSeat& from, int suite);
    Verdict cmdSendVibrate(MatchSeat& from, double now);

    // ---- the next bet ----
    // A game starts with bet: the joining player's coins as he said them at
    // the set-up (firstGame), then as the games have moved them; unknown for
    // good if he had not said them.
    void joinerBetTaken(int bet, bool firstGame);
    // After each game: a player short of the bet for the next one is told to
    // both machines.
    void checkCoinsForNextGame();

private:
    // One part of the joining player's card: refused from anyone else or
    // while a trick is being settled; a refused part gives the turn back.
    Verdict joinerPart(const MatchSeat& from, const std::function<Verdict()>& judge);
    void applyJoinerMove();
    void resyncTurn();

    MultiPlayerGameController& gc_;
    MatchReferee referee_;
    void paidToJoiner(int coins) {
        if (joinerCoins_ >= 0) joinerCoins_ += coins;
    }

    int trickWinner_ = 0;
    long long joinerCoins_ = -1;
    bool settlingTrick_ = false;
};

}  // namespace vantor
