#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <map>
#include <string>

namespace vantor {

class Text;

// The running score card of the games against the computer: per round, the
// computer's running score after it (the person's is its negation). The
// history lives for the whole application; the score-card scene shows it.
class ScoreCardManager : public Component {
public:
    Ptr<Text> displayText;  // the summary
    // Shows one row per round: it carries a VirtualList, which makes the rows
    // in view from rowTemplate.
    Ptr<GameObject> content;
    // A row with six texts: round, person's name, what that round alone gave
    // the person, the person's running score, opponent's name, the
    // computer's running score.
    Template rowTemplate;
    // The question before a new session (hidden until asked).
    Ptr<GameObject> newSessionDialog;

    // Round number (from 1, without gaps) -> the computer's running score.
    static std::map<int, int>& playerOneScores();
    // Appends the next round.
    static void AddScore(int score);
    // The same, with the opponent's name for its row ("Computer (Hard)").
    static void AddScore(int score, const std::string& opponent);
    // The opponent's name of a round: "Computer" unless another was given.
    static std::string opponentName(int round);

    // What round alone gave the person: "+2", "-3" or "0".
    static std::string roundResult(int round);
    // A game's own result as both score cards write it: "+2", "-3" or "0".
    static std::string signedResult(int result);
    // A fresh running score: the history of the rounds is emptied, so the
    // next game starts level. Nothing else (coins, counters, the stored
    // games) is touched.
    static void startNewSession();

    // Shows one row per round in content, in round order.
    void DisplayScore();
    // The summary and the rows as the history is now.
    void refresh();
    // Asks first; the answer comes to AnswerNewSession.
    void AskNewSession();
    void AnswerNewSession(bool yes);

protected:
    void start() override;
};

}  // namespace vantor
