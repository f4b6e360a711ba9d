#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "profile/Achievement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantor {

class Button;
class Image;
class Text;

// One row of the achievement board or of the daily quests: an entry, its
// progress toward the goal, and the claim button that pays the reward once.
class AchievemetItem : public Component {
public:
    Ptr<Text> achivementName;
    Ptr<Text> description;
    Ptr<Text> rewardText;
    Ptr<Text> condition;  // "progress/goal"
    Ptr<Image> icon;
    Ptr<Button> claim;  // its child label reads "Claimed" once claimed

    std::int32_t id = 0;
    std::int32_t reward = 0;
    std::int32_t progress = 0;
    bool isDone = false;
    bool isClaimed = true;
    std::shared_ptr<AchievementSystem::Achievement> achivemet;

    // Fills the row from the entry and its stored record, creating the record
    // when there is none. A damaged record is logged with the id and the row
    // starts again from 0.
    void setUpAchivement();
    // The claim button: pays the reward of a done, unclaimed row and stores
    // it as claimed at the goal.
    void claimAchivement();
    // Stores the record of `id` with progress `value` and this row's claimed flag.
    void saveValue(int id, int value);
    // The stored text of the record of `id` ("" when there is none).
    std::string getValueFromId(int id);

private:
    void showClaimed();
    void setProgressText(std::int32_t shown, std::int32_t goal);

    int claimListener_ = 0;
};

}  // namespace vantor
