#pragma once

#include "multiplayer/HostMessageChecks.h"

#include <optional>
#include <string>

namespace vantor {

// This machine's coins in a two-device match: the bet each game takes, the
// payout its end brings, and the refund when the connection ends a game
// early. The bet that comes back is the one that was taken, once, whatever
// bet is set meanwhile.
class MatchLedger {
public:
    using Verdict = std::optional<std::string>;

    // The bet was taken from the balance as a game starts here.
    void betTaken(int bet, int trumpCaller, int myPosition);
    // A trick of the running game, for the payout check.
    void trickWon(int winner);
    // The host's payout for the game just over: taken only once, after the
    // fifteenth trick, for what this machine's own trick count earns; the
    // coins and the match counters go into the profile in one commit.
    Verdict receivePayout(int coins, bool win);
    // The result is in: from here a lost connection returns nothing.
    void settled() { inProgress_ = false; }

    // The connection ended: an unfinished game's bet goes back to the
    // balance (the game begun is counted back by one); 0 when none was due.
    int refundUnfinished();
    // A player left the running game on purpose: the one who stays (won)
    // takes the pot, his own stake back and the leaver's, and the leaver
    // nothing; both count the game as played, the stayer as won. Returns the
    // coins paid here (0 when no game was running).
    int forfeit(bool won);

    bool gameInProgress() const { return inProgress_; }
    int bet() const { return inProgress_ ? bet_ : 0; }
    // Bets paid (less refunds) and payouts received in this visit to the
    // table: this machine's coins are its coins at the start minus the one
    // plus the other.
    long long betsPaid() const { return betsPaid_; }
    long long payoutsReceived() const { return payoutsReceived_; }

private:
    HostMessageChecks::Payout payout_;
    bool inProgress_ = false;
    int bet_ = 0;
    long long betsPaid_ = 0;
    long long payoutsReceived_ = 0;
};

}  // namespace vantor
