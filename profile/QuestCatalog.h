#pragma once

#include "profile/Achievement.h"

#include <memory>
#include <vector>

namespace vantor {

// The ten daily quests: what an editor would hold for the quest panel.
//
// A quest is the record of an everyday counter (ids 100 to 109), the same
// record the achievement board shows under that id. Both must therefore
// agree on the goal and the reward: a row that finds a counter done writes
// its progress back down to its own goal, and a claim on either marks the
// record claimed for both. So the quests are the board's everyday entries,
// not a second copy that could drift from them.
//
// Every goal is at most 10: each new day the quests are set back by 10,
// which then restarts every one of them.
class QuestCatalog {
public:
    using Entry = std::shared_ptr<AchievementSystem::Achievement>;

    static constexpr int kQuestCount = 10;
    static constexpr int kMaxGoal = 10;

    // The ten quests in id order (100 first). Fresh entries on every call,
    // since rows mark theirs done.
    static std::vector<Entry> quests();

    QuestCatalog() = delete;
};

}  // namespace vantor
