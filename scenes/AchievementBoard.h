#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The achievement board as one panel for the menu: a full-screen root that
// dims the menu, with the board's entries (AchievementCatalog) in a
// scrolling list. It comes hidden; showing it the first time builds the rows
// (and with them the missing records), and every later showing rebuilds
// them from the stored records.
//
// Placing it: scene.add(AchievementBoard::build()) and give the returned root
// to ChipsManager::Achievement (or call its AchievementInterface::OnClose()
// from a button to show and hide it).
//
// Object names, for tests and tools:
//   "AchievementBoard"      the root, tagged "AchivementManager", with the
//                           AchievementInterface; AchievementBoard is the root
//   "AchievementPanel"      the box with "AchievementTitle" and
//                           "AchievementCloseButton" (OnClose)
//   "AchievementList"       the scroll view; its "Content" (tagged
//                           "Achievement") holds the rows
//   rows "AchievementRow<id>" (AchievemetItem), each with "Icon", "Name",
//                           "Description", "Reward", "Progress" and the
//                           button "Claim" with its label "Label"
//   "RewardPanel"           shown after a claim: "RewardInfo" ("You got N coins")
//                           and "RewardOkButton" that hides it
class AchievementBoard {
public:
    static constexpr int kSortingOrder = 400;  // over the menu, under the coin notice

    static std::unique_ptr<GameObject> build();
    // One row, unfilled: what the board instantiates per entry.
    static std::unique_ptr<GameObject> makeRow();

    AchievementBoard() = delete;
};

}  // namespace vantor
