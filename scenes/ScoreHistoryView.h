#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The score card's round history, as a hidden full-screen root that dims the
// score card: a box with a sortable table of the rounds (ScoreHistoryPanel on
// the root; its Open shows it, the close button hides it).
//
// Object names, for tests and tools:
//   "ScoreHistory"          the root, with the ScoreHistoryPanel
//   "HistoryPanel"          the box: "HistoryTitle", "HistoryHint",
//                           "HistoryEmpty" (before any round) and
//                           "HistoryCloseButton"
//   "HistoryList"           the scroll view around the table "HistoryTable",
//                           whose "content" holds the header "columnRow" and
//                           one row per round (named by its number)
class ScoreHistoryView {
public:
    static constexpr int kSortingOrder = 300;  // over the score card, under the loader
    static constexpr int kItemWidth = 220;     // "Round Result" with room on both sides
    static constexpr int kItemHeight = 50;

    static std::unique_ptr<GameObject> build();

    ScoreHistoryView() = delete;
};

}  // namespace vantor
