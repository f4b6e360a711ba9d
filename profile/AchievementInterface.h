#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "profile/Achievement.h"

#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class Text;

// The achievement counters and, on the board object, the board that lists
// them. The counter operations are process-wide: game events bump a counter
// by id whether or not a board exists, straight in its stored record.
class AchievementInterface : public Component {
public:
    // One more. A counter without a record is not counted (the game's own
    // counters get theirs at start, CreateMissingRecords); the claimed flag
    // stays as it was. A damaged record is logged and left unchanged.
    static void Increment(int id);

    // Writes a fresh record (0, unclaimed), as a row shown for the first
    // time would, for every id that has none; stored records, damaged ones
    // too, are left as they are. In one commit.
    static void CreateMissingRecords(const std::vector<std::int32_t>& ids);

    // Whether an entry's stored record has reached its goal and is not yet
    // claimed. A missing or damaged record is not claimable.
    static bool IsClaimable(const AchievementSystem::Achievement& entry);

    // Back by 10 (not below 0) and marked unclaimed. A counter without a
    // record is left alone; a damaged record is logged and left unchanged.
    static void Decrement(int id);

    // One fewer (not below 0), the claimed flag as it was: an event counted
    // by Increment that turned out not to have happened. A counter without a
    // record is left alone; a damaged record is logged and left unchanged.
    static void TakeBack(int id);

    // The settings key of a counter: its id in decimal.
    static std::string keyOf(int id) { return std::to_string(id); }
    // A record is a few dozen bytes; a longer stored text is damaged and
    // only its start is read (it then fails to parse and is logged).
    static constexpr std::size_t kMaxRecordBytes = 256;

    // ---- the board ----------------------------------------------------------

    // The entries, in display order. Shared with the rows that show them, so
    // a row can mark its entry done.
    std::vector<std::shared_ptr<AchievementSystem::Achievement>> achivement;
    Ptr<GameObject> AchievementBoard;  // the board panel, shown and hidden by OnClose
    Template AchivementTemplate;       // one row; carries an AchievemetItem
    Ptr<GameObject> Content;           // the rows' container
    Ptr<GameObject> RewardPanel;       // shown after a claim; its child button hides it
    Ptr<Text> RewardInfo;

    // Removes every row and builds one per entry, in order, set up from the
    // stored records (which creates the missing ones).
    void SetUpAchivement();
    // "You got <reward> coins" on the reward panel. A quest panel shows its own.
    virtual void ShowReward(int reward);
    // Shows the board when hidden, hides it when shown.
    void OnClose();

    // Step the record by one for controls. Unlike Increment and Decrement
    // they do not skip a missing record nor catch a damaged one: both throw
    // std::runtime_error to the caller. decrement also marks the counter
    // unclaimed and rebuilds the rows.
    void increment(int id);
    void decrement(int id);

protected:
    void start() override;
    // A board opened again shows what was counted while it was hidden.
    void onEnable() override;
    // Hides RewardPanel and wires its button to hide it again.
    void hideRewardPanel(const char* who);
    // Replaces the rows in Content with one row per entry, made from the row
    // template. Rows are named rowName + id, or template name + id when
    // rowName is empty; `who` names the panel in log lines.
    void buildRows(const std::vector<std::shared_ptr<AchievementSystem::Achievement>>& entries,
                   const std::string& rowName, const char* who);

private:
    bool builtOnce_ = false;
};

}  // namespace vantor
