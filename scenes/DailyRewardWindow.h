#pragma once

#include "engine/GameObject.h"
#include "platform/DailyRewardCalendar.h"

#include <memory>
#include <vector>

namespace vantor {

// The daily reward for the menu: the calendar (DailyRewardCalendar) with the
// game's side of it (DailyRewardManager) on a root that stays active, and the
// calendar window under it, hidden until the calendar has come up: 3 seconds
// later it opens by itself when a reward is ready.
//
// Placing it: scene.add(DailyRewardWindow::build()); give
// DailyRewardWindow::window(root) to ChipsManager::DailReward, and wire the
// menu's gift icon to the root's DailyRewardManager::OnClickGift().
//
// Object names, for tests and tools:
//   "DailyReward"             the root: DailyRewardCalendar, DailyRewardManager
//   "DailyRewardWindow"       the window (dims the menu), with its box
//                             "DailyRewardBox": "DailyRewardTitle",
//                             "DailyRewardCloseButton", "CalendarStatus",
//                             "CalendarRule", "ClaimButton"
//   "Day1" ... "Day7"         one tile per day in "CalendarDays": "DayLabel",
//                             "Picture", "Amount" and "ClaimedMark"
//   "DailyRewardPrize"        shown after a claim: "PrizePicture", "PrizeText"
//                             ("You got 500 coins!") and "PrizeOkButton"
class DailyRewardWindow {
public:
    static constexpr int kSortingOrder = 450;  // over the free-coins panel it is opened from

    static std::unique_ptr<GameObject> build();
    // The window under a root made by build(), the panel the menu opens.
    static GameObject* window(GameObject& root);

    // The calendar's content: seven days of chips, growing toward the week's
    // end. Pictures are "reward/chips_1" ... "reward/chips_6" and "reward/chest".
    static std::vector<DailyRewardCalendar::Reward> rewards();

    DailyRewardWindow() = delete;
};

}  // namespace vantor
