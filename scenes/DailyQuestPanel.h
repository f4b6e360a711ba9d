#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The daily quest panel for the menu: a full-screen root that dims the menu,
// with today's three quests (QuestCatalog) as achievement rows. It comes
// hidden; showing it the first time draws the day's quests (a new day) or
// reads them back (the same day) and builds the rows; every later showing
// rebuilds the rows from the stored records.
//
// Placing it: scene.add(DailyQuestPanel::build()) and give the returned root
// to ChipsManager::DailyQuset.
//
// Object names, for tests and tools:
//   "DailyQuestPanel"        the root, tagged "DailyQuest", with DailyQuest
//   "DailyQuestBox"          the box with "DailyQuestTitle", "DailyQuestHint"
//                            and "DailyQuestCloseButton" (hides the panel)
//   "DailyQuestList"         its "Content" (tagged "DailyQuest") holds the rows
//   rows "QuestRow<id>"      the achievement board's row (AchievemetItem):
//                            "Icon", "Name", "Description", "Reward",
//                            "Progress" and the button "Claim" with "Label"
//   "RewardPanel"            shown after a claim: "RewardInfo" ("You got N coins")
//                            and "RewardOkButton" that hides it
class DailyQuestPanel {
public:
    static constexpr int kSortingOrder = 400;  // where the achievement board lies: never both at once

    static std::unique_ptr<GameObject> build();

    DailyQuestPanel() = delete;
};

}  // namespace vantor
