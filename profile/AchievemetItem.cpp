/*
 * Fills one row from its entry and its stored record, and pays the reward when the row's button is
 * clicked. setUpAchivement must run first: it copies the entry into the labels, loads progress and
 * isClaimed, cuts the stored count back to the goal and connects the button to claimAchivement.
 * The claim relies on the isDone, isClaimed and reward that setup left behind. saveValue writes
 * the isClaimed member along with the value it is given, so the member must be right before a
 * save.
 */
#include "profile/AchievemetItem.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "profile/AchievementInterface.h"
#include "profile/AchievementRecord.h"
#include "profile/CoinAmount.h"
#include "profile/UserProfileManager.h"

#include <exception>
#include <limits>

namespace vantor {

namespace {

void setLabel(const Ptr<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The tags that tell the board's rows from the quest rows, and the objects
// that show their rewards.
constexpr const char* kBoardRowsTag = "Achievement";
constexpr const char* kQuestRowsTag = "DailyQuest";
constexpr const char* kBoardTag = "AchivementManager";
constexpr const char* kQuestPanelTag = "DailyQuest";

}  // namespace

std::string AchievemetItem::getValueFromId(int id) {
    return Engine::current().settings().readText(AchievementInterface::keyOf(id), AchievementInterface::kMaxRecordBytes);
}

void AchievemetItem::saveValue(int id, int value) {
    Engine::current().settings().setString(AchievementInterface::keyOf(id), AchievementRecord{value, isClaimed}.toText());
}

void AchievemetItem::showClaimed() {
    if (Button* button = claim.get()) {
        if (Text* label = button->gameObject().getComponentInChildren<Text>(true)) label->text = "Claimed";
        button->interactable = false;
    }
}

void AchievemetItem::setProgressText(std::int32_t shown, std::int32_t goal) {
    setLabel(condition, std::to_string(shown) + "/" + std::to_string(goal));
}

void AchievemetItem::setUpAchivement() {
    if (!achivemet) {
        Log::error("AchievemetItem: a row without an entry is left empty");
        return;
    }
    AchievementSystem::Achievement& entry = *achivemet;
    // Off while the row is being filled; the end of this method turns it on if the goal is
    // reached.
    if (claim) claim->interactable = false;
    id = entry.id;
    reward = entry.reward;
    setLabel(achivementName, entry.name);
    setLabel(description, entry.description);
    setLabel(rewardText, CoinAmount::format(reward));
    if (icon) icon->sprite = entry.sprite;
    Log::info("Achivement " + std::to_string(id) + " " + entry.name);

    const std::string text = getValueFromId(id);
    bool hasRecord = !text.empty();
    if (hasRecord) {
        try {
            const AchievementRecord record = AchievementRecord::parse(text);
            progress = record.progress;
            isClaimed = record.isClaimed;
        } catch (const std::exception& e) {
            // The row starts the counter again rather than showing nothing.
            Log::error("Achivement " + std::to_string(id) + " has a damaged record \"" + text + "\": " + e.what() +
                       "; starting again from 0");
            // Sends a damaged record down the same path as a missing one, which overwrites it.
            hasRecord = false;
        }
    }
    if (!hasRecord) {
        progress = 0;
        // Cleared before saveValue, which would otherwise store the flag left from an earlier
        // setup.
        isClaimed = false;
        saveValue(id, 0);
    }
    if (isClaimed) showClaimed();

    const std::int32_t goal = entry.condition;
    if (progress != 0) {
        // With a goal of 5, a progress of 3 shows "3/5" and saves nothing, while 8 marks the row
        // done, stores 5 and shows "5/5".
        if (progress < goal) {
            setProgressText(progress, goal);
        } else {
            entry.isDone = true;
            isDone = true;
            // A counter keeps counting past its goal; once shown it is kept at it.
            saveValue(id, goal);
            setProgressText(goal, goal);
        }
    } else {
        setProgressText(0, goal);
        saveValue(id, 0);
    }

    if (Button* button = claim.get()) {
        // The entry is shared and outlives the row, so it may still carry a mark from an earlier
        // build; the row's own flag has to agree.
        button->interactable = entry.isDone && isDone;
        // The line above has turned the button on for a claimed row too, so this must come after
        // it to turn it off again.
        if (isDone && isClaimed) showClaimed();
        // One listener however often the row is set up.
        if (claimListener_ != 0) button->onClick.removeListener(claimListener_);
        Ptr<AchievemetItem> self = this;
        claimListener_ = button->onClick.addListener([self] {
            if (AchievemetItem* item = self.get()) item->claimAchivement();
        });
    }
}

void AchievemetItem::claimAchivement() {
    // A claimed row's button is off; the flag also guards a direct call.
    if (!isDone || isClaimed) return;

    Engine& engine = Engine::current();
    const GameObject* container = gameObject().parent();
    const char* panelTag = nullptr;
    // The tag on the rows' container decides which panel announces the reward, so the same row
    // class serves the board and the daily quests.
    if (container && container->compareTag(kBoardRowsTag)) panelTag = kBoardTag;
    else if (container && container->compareTag(kQuestRowsTag)) panelTag = kQuestPanelTag;
    // Only the message depends on finding a panel; the claim goes on and the coins are paid either
    // way.
    if (panelTag) {
        GameObject* panel = engine.findWithTag(panelTag);
        AchievementInterface* board = panel ? panel->getComponent<AchievementInterface>() : nullptr;
        if (board) board->ShowReward(reward);
        else Log::warning(std::string("AchievemetItem: no \"") + panelTag + "\" panel to show the reward on");
    } else {
        Log::warning("AchievemetItem: the row's container has neither the tag \"Achievement\" nor \"DailyQuest\"");
    }

    showClaimed();
    // Must precede the transaction: saveValue stores this member, and with it still false the
    // coins would be paid while the record stayed unclaimed.
    isClaimed = true;

    // The reward and the claimed record in one commit: a kill pays once or not at all.
    engine.settings().transaction([&] {
        UserProfileManager::addCoins(reward);
        // Writes the goal because progress may still hold the count as it was read, such as 8 for
        // a goal of 5.
        saveValue(id, achivemet ? achivemet->condition : progress);
    });
    // Comes after the commit, once the coins are added; without an instance the reward is paid all
    // the same.
    if (UserProfileManager::instance) UserProfileManager::instance->UpdateProfile();
}

}  // namespace vantor
