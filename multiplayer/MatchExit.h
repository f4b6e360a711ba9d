#pragma once

#include "multiplayer/MatchReferee.h"
#include "net/NetConnection.h"

#include <string>

namespace vantor {

class MatchSeat;
class MultiPlayerGameController;

// The ways a two-device match ends early, and the notice each leaves for the
// menu. A player short of the next bet: both tables say who, and Play Again
// ends the match. A game left on purpose: the question that asks first, the
// message to the other machine (sent before the connection goes), the
// forfeit (the pot to the one who stays, on both machines). A silent drop is
// neither: the ledger refunds it.
class MatchExit {
public:
    using Verdict = MatchReferee::Verdict;

    explicit MatchExit(MultiPlayerGameController& gc) : gc_(gc) {}

    // "Leave the game? You lose your bet of N to Name" during a game.
    std::string question() const;
    // This machine's player leaves; between games it costs nothing. True
    // when the leave waits for the other machine's answer and ends the match
    // by itself.
    bool leave();
    bool leaving() const { return leaving_; }
    // The match ends otherwise (the connection ends or is given up): a
    // leave the other machine has heard by now is settled as a forfeit,
    // else it comes back as the other machine's refund does.
    void endLeave();
    // The host: the joining player has said he leaves the running game.
    Verdict joinerLeaves(const MatchSeat& from);
    // Player `leaver` left the running game: the pot is settled here and
    // the end recorded.
    void settle(int leaver);
    // The other machine's leave has come: it hears at once that it has
    // (it leaves only once it knows), then it is settled here.
    void otherLeft(int leaver);
    // Once a frame: the other player's leave ends the match outside the
    // network's own handler.
    void update();
    // The other machine is back: a leave still waiting for its answer
    // gives that answer the time to come, however little of the wait was
    // left (the other machine settles it as soon as it hears it).
    void linkBack();
    // What a leave's answer is given after a return, at least (seconds).
    static constexpr double kAnswerSeconds = 5.0;

    // Player pid has too few coins for the next game's bet (the host said so).
    void shortOfCoins(int pid);
    // "Name does not have the 500 coins for this bet"; empty before.
    const std::string& shortfall() const { return shortfall_; }
    // Play Again after a shortfall: this machine goes, saying why; false
    // when there was none.
    bool endForShortfall();
    // Why the match ended here: the shortfall, or the leave.
    const std::string& endNotice() const { return shortfall_.empty() ? notice_ : shortfall_; }
    // The last leave on purpose in this process, kept after the scene has
    // gone (the connection's end may take it in the same frame).
    static const std::string& lastNotice() { return lastNotice_; }
    static void forgetLastNotice() { lastNotice_.clear(); }

private:
    // The link the leave went on: the seat's current one on the host.
    NetConnectionRef link() const;
    bool leaveHeard() const;
    // The leave could not be told: the bet comes back, as on the other
    // machine, which sees a drop that never comes back.
    void untold();

    MultiPlayerGameController& gc_;
    std::string notice_;
    std::string shortfall_;
    bool endPending_ = false;
    double endAt_ = 0;  // on the table's clock
    NetConnectionRef stayerLink_;  // the leaver's, until our answer reached it
    bool leaving_ = false;
    std::uint32_t leaveSent_ = 0;  // the numbered messages up to the leave's
    double leaveDeadline_ = 0;
    static std::string lastNotice_;
};

}  // namespace vantor
