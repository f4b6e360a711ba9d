#pragma once

#include "profile/Achievement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor {

// The achievements the game offers: what an editor would hold for the board.
//
// Ids 1 to 7 are the long-running achievements (matches started, matches
// won, wins in a row). Ids 100 to 109 are the counters of everyday actions;
// the daily quests count on the same records and set them back by 10 each
// new day, so their goals stay at 10 or below.
//
// Icons are named pictures: the four suit pictures for the trump choices,
// and "achievement/cards", "achievement/trophy", "achievement/streak",
// "achievement/wheel", "achievement/gift", "achievement/star",
// "achievement/video" for the rest.
class AchievementCatalog {
public:
    using Entry = std::shared_ptr<AchievementSystem::Achievement>;

    // The board, in display order: 1..7 then 100..109. Fresh entries on every
    // call, since rows mark theirs done.
    static std::vector<Entry> boardEntries();
    // The ten everyday counters alone (100..109), in id order.
    static std::vector<Entry> everydayEntries();
    // The ids of the board's entries, in display order (no pictures made).
    static std::vector<std::int32_t> boardIds();

    AchievementCatalog() = delete;
};

}  // namespace vantor
