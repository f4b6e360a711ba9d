/*
 * Keeps the score history in two maps shared by the whole application and shows it as a summary
 * and a scrolling list. The static functions work on the maps without a component; a component
 * reads them when it starts and after a confirmed new session. Only the computer's running score
 * is stored, and the person's figures are derived from it by changing the sign.
 */
#include "match/ScoreCardManager.h"

#include "profile/PlayerName.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "engine/Text.h"
#include "engine/VirtualList.h"

#include <memory>
#include <string>
#include <vector>

namespace vantor {

namespace {

std::map<int, int> g_playerOneScores;
// Round number -> the opponent's name when it was not plain "Computer".
std::map<int, std::string> g_opponentNames;

// Each application instance starts with an empty history.
[[maybe_unused]] const bool g_registered = StaticRegistry::add([] {
    // Both maps are emptied together, because a name left behind would reappear beside the same
    // round number of the next history.
    g_playerOneScores.clear();
    g_opponentNames.clear();
});

}  // namespace

std::map<int, int>& ScoreCardManager::playerOneScores() { return g_playerOneScores; }

// Takes the running score after the round, not the round's own result. The next key is the size
// plus one, so an empty history gets round 1 and three rounds are followed by 4; this relies on
// there being no gaps.
void ScoreCardManager::AddScore(int score) {
    auto& scores = playerOneScores();
    scores[static_cast<int>(scores.size()) + 1] = score;
}

// The score goes in first, so the size is then the number of the new round. Plain "Computer" is
// not stored, since opponentName() supplies it for rounds without an entry.
void ScoreCardManager::AddScore(int score, const std::string& opponent) {
    AddScore(score);
    const int round = static_cast<int>(playerOneScores().size());
    if (opponent != "Computer") g_opponentNames[round] = opponent;
}

std::string ScoreCardManager::opponentName(int round) {
    auto it = g_opponentNames.find(round);
    return it == g_opponentNames.end() ? std::string("Computer") : it->second;
}

// Subtracts this round's running score from the one before, with 0 before the first. Computer
// scores of 3 and then 1 give the person "-3" for round 1 and "+2" for round 2. An unknown round
// gives an empty string.
std::string ScoreCardManager::roundResult(int round) {
    const auto& scores = playerOneScores();
    const auto it = scores.find(round);
    if (it == scores.end()) return {};
    const auto before = scores.find(round - 1);
    // The person's score is the computer's negated.
    return signedResult((before == scores.end() ? 0 : before->second) - it->second);
}

std::string ScoreCardManager::signedResult(int result) {
    return result > 0 ? "+" + std::to_string(result) : std::to_string(result);
}

// The log line comes before the clearing, as it reports how many rounds are dropped.
void ScoreCardManager::startNewSession() {
    Log::info("ScoreCardManager: a new session after " + std::to_string(g_playerOneScores.size()) +
              " rounds; the running score is back to 0");
    g_playerOneScores.clear();
    g_opponentNames.clear();
}

void ScoreCardManager::AskNewSession() {
    if (newSessionDialog)
        newSessionDialog->setActive(true);
    else
        Log::error("ScoreCardManager: no new-session question");
}

// Either answer closes the question. Only yes empties the history, and the refresh must follow so
// that the summary and rows stop showing the old rounds.
void ScoreCardManager::AnswerNewSession(bool yes) {
    if (newSessionDialog) newSessionDialog->setActive(false);
    if (!yes) return;
    startNewSession();
    refresh();
}

void ScoreCardManager::start() { refresh(); }

void ScoreCardManager::refresh() {
    const auto& scores = playerOneScores();
    const int n = static_cast<int>(scores.size());
    // The map is ordered by round, so its last entry holds the current running score; before any
    // round both sides stand at 0.
    const int s = scores.empty() ? 0 : scores.rbegin()->second;
    if (displayText)
        displayText->text = "Number Of Rounds Played: " + std::to_string(n) + "\n\nYour Score: " +
                            std::to_string(-s) + "\n\nComputer's Score: " + std::to_string(s);
    else
        Log::error("ScoreCardManager: no summary text");
    DisplayScore();
}

void ScoreCardManager::DisplayScore() {
    if (!content || !rowTemplate) {
        Log::error("ScoreCardManager: no row container or row template");
        return;
    }
    // The history grows by a round every game and is never cleared while the
    // program runs, so the list makes only the rows in view and fills them
    // as it scrolls; what it shows, and where, is one row per round in order.
    auto* list = content->getComponent<VirtualList>();
    if (!list) {
        Log::error("ScoreCardManager: the row container " + content->name() + " has no VirtualList");
        return;
    }
    std::string name;
    if (auto* engine = Engine::currentOrNull()) name = PlayerName::shown(engine->settings().getString("UeserName", ""));
    list->rowTemplate = rowTemplate;
    // Called later, as rows come into view, so it owns its copy of the name and reads the scores
    // afresh each time. It is mutable for the sake of warned, which limits a faulty template to
    // one log line per DisplayScore() call.
    list->fillRow = [name = std::move(name), warned = false](GameObject& row, int index) mutable {
        const std::vector<Text*> texts = row.getComponentsInChildren<Text>(true);
        if (texts.size() < 6) {
            if (!warned)
                Log::error("ScoreCardManager: the row template needs six texts, it has " +
                           std::to_string(texts.size()));
            warned = true;
            return;
        }
        // List rows count from 0, rounds from 1.
        const int round = index + 1;
        const auto& scores = playerOneScores();
        const auto it = scores.find(round);
        const int score = it == scores.end() ? 0 : it->second;
        // The texts are filled by position, so their order in the template decides which column
        // each value lands in.
        texts[0]->text = "  " + std::to_string(round) + ".";
        texts[1]->text = name;
        texts[2]->text = roundResult(round);
        texts[3]->text = std::to_string(-score);
        texts[4]->text = opponentName(round);
        texts[5]->text = std::to_string(score);
    };
    // Set last, once the template and the fill function for the rows are in place.
    list->setCount(static_cast<int>(playerOneScores().size()));
}

}  // namespace vantor
