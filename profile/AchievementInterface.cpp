/*
 * Keeps counters as text records in the settings store and builds the rows that show them.
 * Increment, Decrement and TakeBack read the record under keyOf(id), parse it, change it and write
 * it back; an empty text means no record and ends the call, and a parse error is caught before
 * anything is written. On the board, start and onEnable call SetUpAchivement, whose buildRows
 * replaces the rows, and each row then reads the store itself. The board holds no counts, so a
 * change in the store shows only after the next rebuild.
 */
#include "profile/AchievementInterface.h"

#include "profile/CoinAmount.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "profile/AchievemetItem.h"
#include "profile/AchievementRecord.h"

#include <exception>
#include <limits>
#include <vector>

namespace vantor {

void AchievementInterface::Increment(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.readText(key, kMaxRecordBytes);
    Log::info("Achievement " + key + " string " + text);
    // Only counters the game knows have records (made at start); any other
    // id does not count.
    if (text.empty()) return;
    try {
        AchievementRecord record = AchievementRecord::parse(text);
        Log::info("Achievement " + key + " progress " + std::to_string(record.progress) + " isClaimed " +
                  (record.isClaimed ? "True" : "False"));
        // At the largest 32-bit value the count stays where it is, since one more would be signed
        // overflow, which is undefined. The goal is no limit here: the row cuts the count back to
        // it when shown.
        if (record.progress < std::numeric_limits<std::int32_t>::max()) ++record.progress;
        const std::string updated = record.toText();
        settings.setString(key, updated);
        Log::info("Achievement " + key + " string " + updated);
    } catch (const std::exception& e) {
        Log::error("Exception While Increment Achievement Id" + key + " " + e.what());
    }
}

void AchievementInterface::CreateMissingRecords(const std::vector<std::int32_t>& ids) {
    SettingsStore& settings = Engine::current().settings();
    settings.transaction([&] {
        for (std::int32_t id : ids) {
            const std::string key = keyOf(id);
            // Asks only whether something is stored, without parsing it. Running this again at a
            // later start therefore leaves existing progress alone.
            if (!settings.holdsAnything(key)) settings.setString(key, AchievementRecord{}.toText());
        }
    });
}

bool AchievementInterface::IsClaimable(const AchievementSystem::Achievement& entry) {
    const std::string text = Engine::current().settings().readText(keyOf(entry.id), kMaxRecordBytes);
    if (text.empty()) return false;
    try {
        const AchievementRecord record = AchievementRecord::parse(text);
        // Counting goes on past the goal, hence >=: with a goal of 5, both 5 and 8 can be claimed,
        // while 4 cannot.
        return !record.isClaimed && record.progress >= entry.condition;
    } catch (const std::exception&) {
        return false;  // the row logs and restarts a damaged record when shown
    }
}

void AchievementInterface::Decrement(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.readText(key, kMaxRecordBytes);
    Log::info("Achievement " + key + " string " + text);
    if (text.empty()) return;
    try {
        AchievementRecord record = AchievementRecord::parse(text);
        Log::info("Achievement " + key + " progress " + std::to_string(record.progress) + " isClaimed " +
                  (record.isClaimed ? "True" : "False"));
        // Compares before subtracting, so the result never drops below 0: 14 becomes 4, while 10
        // and 3 become 0. A counter left at a goal of 10 or less thus starts again from 0.
        record.progress = record.progress > 10 ? record.progress - 10 : 0;
        record.isClaimed = false;
        const std::string updated = record.toText();
        settings.setString(key, updated);
        Log::info("Achievement " + key + " string " + updated);
    } catch (const std::exception& e) {
        Log::error("Exception While Decrement Achievement Id" + key + " " + e.what());
    }
}

void AchievementInterface::TakeBack(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.readText(key, kMaxRecordBytes);
    if (text.empty()) return;
    try {
        AchievementRecord record = AchievementRecord::parse(text);
        // Nothing to take back; the record is not even rewritten.
        if (record.progress <= 0) return;
        --record.progress;
        settings.setString(key, record.toText());
    } catch (const std::exception& e) {
        Log::error("Exception While TakeBack Achievement Id" + key + " " + e.what());
    }
}

// ---- the board ----------------------------------------------------------------

void AchievementInterface::start() {
    SetUpAchivement();
    // Set only after the first build, so an onEnable that comes before start builds nothing and
    // later ones refresh the rows.
    builtOnce_ = true;
    hideRewardPanel("AchievementInterface");
}

void AchievementInterface::onEnable() {
    if (builtOnce_) SetUpAchivement();
}

// Adds a listener to the button on each call and removes none, so call it once per panel, as start
// does.
void AchievementInterface::hideRewardPanel(const char* who) {
    GameObject* panel = RewardPanel.get();
    if (!panel) return;
    panel->setActive(false);
    if (Button* close = panel->getComponentInChildren<Button>(true)) {
        Ptr<GameObject> target = panel;
        // Holds a Ptr and asks it again on each click; when it answers null, the click does
        // nothing.
        close->onClick.addListener([target] {
            if (GameObject* p = target.get()) p->setActive(false);
        });
    } else {
        Log::warning(std::string(who) + ": the reward panel has no button to close it");
    }
}

void AchievementInterface::SetUpAchivement() { buildRows(achivement, "", "AchievementInterface"); }

void AchievementInterface::buildRows(const std::vector<std::shared_ptr<AchievementSystem::Achievement>>& entries,
                                     const std::string& rowName, const char* who) {
    GameObject* content = Content.get();
    if (!content || !AchivementTemplate) {
        Log::error(std::string(who) + ": no row container or row template; the panel stays empty");
        return;
    }
    Engine& engine = Engine::current();
    // Destruction waits for the end of the frame; hiding the old rows now
    // keeps them out of the layout and of every lookup until then.
    std::vector<GameObject*> old;
    // The rows are gathered first so that children() is not walked while rows are being hidden and
    // destroyed. Those already waiting for destruction are passed over, so a second rebuild in the
    // same frame does not destroy them twice.
    for (const auto& row : content->children())
        if (!row->pendingDestroy()) old.push_back(row.get());
    for (GameObject* row : old) {
        row->setActive(false);
        engine.destroy(row);
    }

    for (const auto& entry : entries) {
        if (!entry) {
            Log::warning(std::string(who) + ": an empty entry in the list is skipped");
            continue;
        }
        GameObject* row = engine.instantiate(AchivementTemplate, content);
        AchievemetItem* item = row ? row->getComponentInChildren<AchievemetItem>(true) : nullptr;
        if (!item) {
            Log::error(std::string(who) + ": the row template has no AchievemetItem");
            // Gives up instead of going on to the next entry: the rows all come from the same
            // template, so the others would fail in the same way.
            return;
        }
        // With rowName "Quest", the entry with id 103 gets a row named "Quest103".
        row->setName((rowName.empty() ? row->name() : rowName) + std::to_string(entry->id));
        // The entry must be in place before setUpAchivement, which leaves a row without one empty.
        item->achivemet = entry;
        item->setUpAchivement();
    }
}

// Only shows the message; the coins are paid by the row that calls this. Panel and text are
// checked separately, so either may be absent.
void AchievementInterface::ShowReward(int reward) {
    if (GameObject* panel = RewardPanel.get()) {
        panel->setActive(true);
        panel->setAsLastSibling();  // above the rows
    }
    if (Text* info = RewardInfo.get()) info->text = "You got " + CoinAmount::withUnit(reward);
}

void AchievementInterface::OnClose() {
    if (GameObject* board = AchievementBoard.get()) board->setActive(!board->activeSelf());
}

// Does not rebuild the rows, so those on show keep their old numbers until the next
// SetUpAchivement.
void AchievementInterface::increment(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.readText(key, kMaxRecordBytes);
    Log::info("string " + text);
    AchievementRecord record = AchievementRecord::parse(text);
    if (record.progress < std::numeric_limits<std::int32_t>::max()) ++record.progress;
    settings.setString(key, record.toText());
}

// Takes off one where Decrement takes off ten: 3 becomes 2, and 1 or 0 gives 0. When parse throws,
// neither the write nor the rebuild happens.
void AchievementInterface::decrement(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.readText(key, kMaxRecordBytes);
    Log::info("string " + text);
    AchievementRecord record = AchievementRecord::parse(text);
    record.progress = record.progress > 1 ? record.progress - 1 : 0;
    record.isClaimed = false;
    settings.setString(key, record.toText());
    // Has to follow the write, because the new rows read their numbers from the store.
    SetUpAchivement();
}

}  // namespace vantor
