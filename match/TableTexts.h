#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "rules/PlayRules.h"
#include "rules/TableState.h"

#include <functional>
#include <string>

namespace vantor {

class Text;

// The texts both tables (against the computer and over the network) show in
// the same words: trick counts against the target, the final scores, the
// balance and the pot, taking the stake, and the "Illegal Move" blink.
class TableTexts {
public:
    // "Tricks Won <tricks>/<target>".
    static void showTricks(const Ptr<Text>& text, int tricks, int target);
    // "Score : <score>".
    static void showFinalScore(const Ptr<Text>& text, int score);
    // The own balance and the pot, each as "Coins : <n>" ("Practice : <n>"
    // for the balance of a session whose saved game could not be read).
    static void displayCoins(const Ptr<Text>& myCoin, const Ptr<Text>& betCoin, int pot);
    // Takes the stake from the balance and shows both stakes as the pot.
    // With a balance below the stake nothing is taken: logged, and the
    // scene "Menu" is loaded; returns false.
    static bool collectCoins(int bet, const Ptr<Text>& myCoin, const Ptr<Text>& betCoin);

    // "Illegal Move" in its warning colours: the warning sound, then white
    // and light red by turns every 0.3 s for as long as keepGoing() holds.
    // Both read on the dark box under it (over 7 : 1).
    static Routine blinkIllegalMove(Ptr<Text> text, std::function<bool()> keepGoing);
    static constexpr Color kIllegalMoveColors[2] = {Color{1, 1, 1, 1}, Color{1, 0.72f, 0.68f, 1}};

    // A face-up card that may not be played now is drawn in this tint: dark
    // enough that the bright part of a face (the paper of a light face, the
    // pips of a dark or neon one) keeps 4.5 : 1 against its dimmed self on
    // every face set, light enough that the dimmed card still reads.
    static constexpr Color kDimmedCard{0.35f, 0.35f, 0.35f, 1};
    // "♥" for suit 1, "♦" 2, "♣" 3, "♠" 4; "?" for anything else.
    static std::string suitSymbol(int suite);
    // Why a card was refused, as the player reads it beside "Illegal Move":
    // "Follow ♦: you have one face up"; empty for a card that may be played.
    static std::string refusalReason(rules::Refusal refusal, int ledSuite, int faceUpOfLed);
    // The same for player's card n on this table; empty when it may be played.
    static std::string refusalReason(const rules::TableState& table, int player, int cardNumber);
    // The running score a side brings into the round: "Carried in −4", or
    // empty for 0 (nothing to explain).
    static std::string carriedIn(int score);
    // Before the first card: what the carried score means for player (1 or 2)
    // in this game, worked out from the round's own settlement: "You start 3
    // behind: take 11 tricks to win the bet, 10 to get it back". When no
    // number of tricks can win it, it says so and points to a new session.
    // carriedScore is player one's, as the table keeps it.
    static std::string whatItTakes(int carriedScore, int trumpCaller, int player);
    // The tricks player must take for the bet to be won (winner) or drawn
    // (winner 0), counting the carried score, or -1 when no count of the
    // fifteen tricks does it.
    static int tricksFor(int winner, int carriedScore, int trumpCaller, int player);
    // Under a drawn round's result, what happened: "Draw: you took 7 tricks,
    // the computer 8, both on target", or how the tricks made up the carried
    // score. playerTricks: player's tricks of this game; other: the opponent
    // as the sentence names it ("the computer").
    static std::string drawDetail(int carriedScore, int player, int playerTricks, const std::string& other);
    // Under the round's result: what it won or lost against the stake and the
    // new balance, "You won 500 coins · balance 10500".
    static std::string roundCoins(int winner, int localPlayer, int bet, int balance);

    TableTexts() = delete;
};

}  // namespace vantor
