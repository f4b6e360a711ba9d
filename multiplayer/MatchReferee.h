#pragma once

#include "rules/CardValue.h"
#include "rules/TableState.h"

#include <optional>
#include <span>
#include <string>

namespace vantor {

// The host's referee of a two-device game. It keeps the table in a
// rules::TableState and judges every move of the joining player (player
// two) as it arrives in commands. One card play of the joining device
// arrives as up to four commands, in this order: CmdSetTurn (only when the
// card leads), CmdViewCard (only for an open card: the closed card under
// it), CmdThrowCard (the card's value) and CmdAnimateMovePlayer (its card
// number and player number). The parts are collected and nothing is applied
// until the last one has arrived and the whole move is found sound: the
// turn, the card held face up and allowed by the follow rule, and every part
// belonging to that same move. A refused part drops the parts collected.
//
// The host's own moves (player one) go through play() directly.
class MatchReferee {
public:
    // A judgement: empty when allowed, else the reason for the log line.
    using Verdict = std::optional<std::string>;

    // A new game: the deck in dealing order and the trump caller.
    void startGame(std::span<const CardValue, rules::kDeckSize> deck, int trumpCaller);
    bool inGame() const { return table_.has_value(); }
    const rules::TableState& table() const;

    void dealEnded();  // the trump choice opens
    Verdict checkTrump(int player, int suite) const;
    void chooseTrump(int player, int suite);
    void settleAutomaticTrump(int suite);
    void beginPlay();

    // The host's own card (or any move already judged): applied at once.
    rules::PlayOutcome play(int player, int cardNumber);

    // ---- the joining player's move, part by part ----
    Verdict onSetTurn(int i);
    Verdict onViewCard(int i);
    Verdict onThrowCard(CardValue card);
    // The last part. When allowed, the whole move is applied to the table
    // and described by completedMove().
    Verdict onAnimateMovePlayer(int cardNumber, int pid);

    struct Move {
        int cardNumber = 0;
        CardValue card;
        bool passesTurn = false;  // the card led: CmdSetTurn(1) was part of it
        int viewCard = -1;        // the closed card (0-4) turned by it, or -1
        rules::PlayOutcome outcome;
    };
    // The move completed by the last allowed onAnimateMovePlayer.
    const Move& completedMove() const { return completed_; }

    // CmdSendVibrate from the joining player at time now (seconds): allowed
    // while he waits for the host's player (its turn in play, its trump
    // choice, the next game after one is over), at most once a second. A
    // nudge at another moment is a person tapping at the wrong time, not a
    // broken peer: the reason is only for a log line and is never counted
    // against the peer.
    Verdict onVibrate(double now);
    // onVibrate's answer to a nudge within a second of the last.
    static constexpr const char* kVibrateTooSoon = "vibration: more than one a second";

private:
    struct Pending {
        bool setTurn = false;
        int viewCard = -1;
        std::optional<CardValue> card;
    };
    Verdict refuse(std::string reason);
    Verdict joinerMayAct() const;

    std::optional<rules::TableState> table_;
    Pending pending_;
    Move completed_;
    std::optional<double> lastVibrate_;
};

}  // namespace vantor
