#include "profile/DailyQuest.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "profile/AchievemetItem.h"
#include "profile/IdList.h"
#include "rules/Saturating.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vantor {

namespace {

constexpr int kQuestsPerDay = 3;
constexpr std::size_t kPoolSize = 10;
// The latest date the panel was opened on, as days since 1970-01-01.
constexpr const char* kLatestDateKey = "quest.latestDate";
// A stored quest list longer than this is damaged; only its start is read.
constexpr std::size_t kMaxQuestListBytes = 256;

std::string dateTimeText(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

void DailyQuest::start() {
    hideRewardPanel("DailyQuest");
    settleDay();
    SetUpQuest();
    startedOnce_ = true;
}

void DailyQuest::settleDay() {
    if (daySettled_) return;
    daySettled_ = true;
    // The day check, the new quests and their reset in one commit: a kill
    // never leaves a new day marked with yesterday's claimed quests.
    SettingsStore& settings = Engine::current().settings();
    settings.transaction([&] {
        CheckDate();
        if (isNewDay) {
            FetchQuest();
            ResetDailyQuest();
        } else {
            GetQuestList();
        }
    });
}

void DailyQuest::onEnable() {
    if (startedOnce_) SetUpQuest();
}

void DailyQuest::UpdateQuest() { SetUpQuest(); }

void DailyQuest::CheckDate() {
    SettingsStore& settings = Engine::current().settings();
    const DateTime today = WallClock::now();
    const int lastDay = settings.readInt(LastDayQuest, 0, 31, 0);
    Log::info("Date: " + dateTimeText(today));
    // A date before the latest one seen (clock set back, another time zone)
    // is not a new day: the quests stay, nothing is reset to pay again.
    const std::int64_t latest = settings.readInt(kLatestDateKey, 0, rules::kMaxCount, 0);
    const std::int64_t todayNumber = today.dayNumber();
    if (latest > 0 && todayNumber < latest) {
        Log::warning("DailyQuest: today, " + dateTimeText(today) +
                     ", is before the latest date the quests were opened on; today's quests stay");
        isNewDay = false;
        return;
    }
    if (todayNumber > 0 && todayNumber <= rules::kMaxCount)
        settings.setInt(kLatestDateKey, static_cast<std::int32_t>(todayNumber));
    // The day of the month alone: quests drawn on the 5th are still today's
    // on the 5th of a later month if the panel was not opened in between.
    if (lastDay == 0 || lastDay != today.day) {
        Log::info("Date.day: " + std::to_string(today.day) + " added");
        isNewDay = true;
    } else {
        isNewDay = false;
    }
    settings.setInt(LastDayQuest, today.day);
}

void DailyQuest::FetchQuest() {
    std::size_t poolSize = kPoolSize;
    if (achivement.size() < kPoolSize) {
        Log::error("DailyQuest: the quest list holds " + std::to_string(achivement.size()) +
                   " quests instead of ten; drawing from those");
        poolSize = achivement.size();
    }
    std::vector<int> pool;
    for (std::size_t i = 0; i < poolSize; ++i) pool.push_back(static_cast<int>(i));

    std::vector<int> chosen;
    for (int n = 0; n < kQuestsPerDay && !pool.empty(); ++n) {
        const int position = Random::Range(0, static_cast<int>(pool.size()));
        // A source answering outside its range must not reach past the pool.
        const std::size_t at = position < 0 ? 0 : std::min(static_cast<std::size_t>(position), pool.size() - 1);
        chosen.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }

    TodayQuest.clear();
    std::string stored;
    for (int index : chosen) {
        TodayQuest.push_back(achivement[static_cast<std::size_t>(index)]);
        stored += std::to_string(index) + ",";
    }
    Engine::current().settings().setString(QuestList, stored);
}

void DailyQuest::ResetDailyQuest() {
    for (const auto& quest : achivement)
        if (quest) AchievementInterface::Decrement(quest->id);
}

void DailyQuest::GetQuestList() {
    const std::string text = Engine::current().settings().readText(QuestList, kMaxQuestListBytes);
    Log::info("Quest List :" + IdList::shortened(text));
    TodayQuest.clear();
    // No more entries than there are quests, however long the stored text.
    const std::vector<std::int32_t> indices =
        IdList::parse(QuestList, text, achivement.size(), "the index of a quest", [this](std::int32_t index) {
            return index >= 0 && static_cast<std::size_t>(index) < achivement.size() &&
                   achivement[static_cast<std::size_t>(index)];
        });
    for (std::int32_t index : indices) TodayQuest.push_back(achivement[static_cast<std::size_t>(index)]);
}

void DailyQuest::SetUpQuest() { buildRows(TodayQuest, "QuestRow", "DailyQuest"); }

}  // namespace vantor
