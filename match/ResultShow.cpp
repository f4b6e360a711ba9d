/*
 * Builds the words for a drawn game and starts the animation for a won one; both drawWords() forms
 * return an empty string unless winner is 0.
 */
#include "match/ResultShow.h"

#include "engine/Component.h"
#include "engine/Text.h"
#include "match/TablePresenter.h"
#include "match/TableTexts.h"
#include "rules/PlayRules.h"

namespace vantor {

std::string ResultShow::drawWords(int winner, int carriedScore, int player, int playerTricks,
                                  const std::string& other) {
    if (winner != 0) return {};
    return TableTexts::drawDetail(carriedScore, player, playerTricks, other);
}

std::string ResultShow::drawWords(int winner, int player, int trumpCaller, const std::string& other) {
    // Nobody's tricks: minus each player's target.
    const rules::RoundResult none = rules::roundResult(0, 0, trumpCaller);
    // With no tricks taken, a score is just the target below zero: -5 means a target of 5.
    const int target = -(player == 1 ? none.playerOneScore : none.playerTwoScore);
    return drawWords(winner, 0, player, target, other);
}

// A loss, a draw or a missing text starts nothing; a draw's 0 matches no player number.
void ResultShow::celebrate(Component& host, int winner, int player, const Ptr<Text>& result) {
    if (winner == player && result) host.startRoutine(TablePresenter::celebrateWin(result));
}

}  // namespace vantor
