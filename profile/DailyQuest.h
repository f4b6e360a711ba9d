#pragma once

#include "profile/AchievementInterface.h"

#include <memory>
#include <string>
#include <vector>

namespace vantor {

// The daily quests: each new day three of the ten quests (achivement) are
// drawn and shown as achievement rows; every quest is a counter record
// claimed like an achievement. The choice of the day is kept in the settings
// store, so every opening on the same day shows the same three.
//
// The rows' container (Content) must carry the tag "DailyQuest" and so must
// the panel object holding this component: a claimed row finds the panel by
// that tag to show its reward.
class DailyQuest : public AchievementInterface {
public:
    // Today's three quests, in drawing order: entries of achivement.
    std::vector<std::shared_ptr<AchievementSystem::Achievement>> TodayQuest;
    std::string QuestList = "QuestList";        // key: today's indices, each followed by ","
    std::string LastDayQuest = "LastDayQuest";  // key: day of the month of the last check, 0 for none
    bool isNewDay = false;

    // Rebuilds the rows from the stored records.
    void UpdateQuest();
    // The day check, and on a new day the draw and the reset, once per
    // panel: the menu calls it on opening, before any game of the day is
    // counted, so a first opening of the panel later that day resets nothing.
    void settleDay();

    // Whether today (day of the month) differs from the stored day of the
    // last check; stores today's day either way.
    void CheckDate();
    // Draws three different quests of the first ten and stores their indices.
    void FetchQuest();
    // Today's quests from the stored indices. Pieces that are not indices of
    // the list are logged and skipped.
    void GetQuestList();
    // Sets back every quest of the whole list (not only today's) by 10 and
    // marks it unclaimed, which restarts it.
    void ResetDailyQuest();
    // Removes every row and makes one per quest of TodayQuest, in order.
    void SetUpQuest();

protected:
    // The first opening of the panel: the day settled (if the menu has not
    // done it), the rows.
    void start() override;
    // A panel opened again shows what was counted while it was hidden.
    void onEnable() override;

private:
    bool startedOnce_ = false;
    bool daySettled_ = false;
};

}  // namespace vantor
