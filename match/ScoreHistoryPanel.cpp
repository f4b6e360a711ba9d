#include "match/ScoreHistoryPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "match/ScoreCardManager.h"

namespace vantor {

const std::vector<std::string>& ScoreHistoryPanel::columnNames() {
    static const std::vector<std::string> names = {"Round", "You", "Computer", "Round Result"};
    return names;
}

std::vector<Table::Row> ScoreHistoryPanel::rows(const std::map<int, int>& playerOneScores) {
    std::vector<Table::Row> out;
    int before = 0;  // the computer's running score before the round
    for (const auto& [round, score] : playerOneScores) {
        // The person's score is the computer's negated, so the round moved it
        // by before - score.
        out.push_back({round, -score, score, before - score});
        before = score;
    }
    return out;
}

void ScoreHistoryPanel::Open() {
    const auto& history = ScoreCardManager::playerOneScores();
    const bool any = !history.empty();
    gameObject().setActive(true);
    if (emptyNote) emptyNote->gameObject().setActive(!any);
    if (list) list->gameObject().setActive(any);
    if (!any) return;  // nothing to build: an empty table would be refused
    if (!table) {
        Log::error("ScoreHistoryPanel: no table");
        return;
    }
    table->InitDataTable(rows(history), columnNames());
    if (list) list->setNormalizedPosition({0, 0});
}

void ScoreHistoryPanel::Close() { gameObject().setActive(false); }

}  // namespace vantor
