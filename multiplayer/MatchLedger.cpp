/*
 * Keeps this machine's account of a match, where betTaken opens a game and a refund, a forfeit or
 * settled closes it. refundUnfinished and forfeit clear inProgress_ before they pay, so whichever
 * comes first settles the bet and a later call returns 0. betTaken takes no coins itself: the
 * caller has charged them before.
 */
#include "multiplayer/MatchLedger.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "profile/AchievementInterface.h"
#include "profile/UserProfileManager.h"

namespace vantor {

void MatchLedger::betTaken(int bet, int trumpCaller, int myPosition) {
    inProgress_ = true;
    bet_ = bet;
    betsPaid_ += bet;
    payout_.startGame(bet, trumpCaller, myPosition);
}

void MatchLedger::trickWon(int winner) { payout_.trickWon(winner); }

MatchLedger::Verdict MatchLedger::receivePayout(int coins, bool win) {
    if (auto v = payout_.check(coins, win)) return v;
    // Each counter stops at its limit.
    Engine::current().settings().transaction([&] {
        UserProfileManager::addCoins(coins);
        UserProfileManager::addTotalMatches(1);
        UserProfileManager::addWinCoin(coins);
        if (win) UserProfileManager::addMatchWin(1);
    });
    payoutsReceived_ += coins;
    return std::nullopt;
}

int MatchLedger::refundUnfinished() {
    if (!inProgress_) return 0;
    inProgress_ = false;
    // An unfinished game counts for nothing, not even as a game begun.
    AchievementInterface::TakeBack(1);
    UserProfileManager::addCoins(bet_);
    // Taking the bet off again leaves a refunded game at 0 in the totals: 500 paid, 500 undone.
    betsPaid_ -= bet_;
    Log::info("MultiPlayerGameController: the connection ended before the game did; the bet of " +
              std::to_string(bet_) + " is returned");
    return bet_;
}

int MatchLedger::forfeit(bool won) {
    if (!inProgress_) return 0;
    inProgress_ = false;
    // With a bet of 500 the stayer is paid 1000, of which 500 was his own stake.
    const int pot = won ? 2 * bet_ : 0;
    Engine::current().settings().transaction([&] {
        UserProfileManager::addTotalMatches(1);
        if (!won) return;
        UserProfileManager::addCoins(pot);
        UserProfileManager::addWinCoin(pot);
        UserProfileManager::addMatchWin(1);
    });
    payoutsReceived_ += pot;
    return pot;
}

}  // namespace vantor
