#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "services/Table.h"

#include <map>
#include <string>
#include <vector>

namespace vantor {

class GameObject;
class ScrollRect;
class Text;

// The round history of the score card as a table the player can sort: per
// round, the running scores and what that round alone gave the person, so the
// best and worst rounds are a tap on a heading away. It reads the score
// card's history and never changes it.
class ScoreHistoryPanel : public Component {
public:
    Ptr<Table> table;
    Ptr<ScrollRect> list;      // the scroll view holding the table
    Ptr<Text> emptyNote;       // shown instead of the table before any round

    static const std::vector<std::string>& columnNames();
    // One row per round of the history (round -> the computer's running
    // score): round, the person's running score, the computer's, and the
    // person's result of that round alone.
    static std::vector<Table::Row> rows(const std::map<int, int>& playerOneScores);

    // Shows the panel with the history as it is now, unsorted and nothing
    // selected; Close hides it.
    void Open();
    void Close();
};

}  // namespace vantor
