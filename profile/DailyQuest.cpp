#include "profile/DailyQuest.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "profile/AchievemetItem.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vantor {

namespace {

constexpr int kQuestsPerDay = 3;
constexpr std::size_t kPoolSize = 10;

std::string dateTimeText(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

void DailyQuest::start() {
    hideRewardPanel("DailyQuest");

    CheckDate();
    if (isNewDay) {
        FetchQuest();
        ResetDailyQuest();
    } else {
        GetQuestList();
    }
    SetUpQuest();
    startedOnce_ = true;
}

void DailyQuest::onEnable() {
    if (startedOnce_) SetUpQuest();
}

void DailyQuest::UpdateQuest() { SetUpQuest(); }

void DailyQuest::CheckDate() {
    SettingsStore& settings = Engine::current().settings();
    const DateTime today = WallClock::now();
    const int lastDay = settings.getInt(LastDayQuest, 0);
    Log::info("Date: " + dateTimeText(today));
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
    const std::string text = Engine::current().settings().getString(QuestList);
    Log::info("Quest List :" + text);
    TodayQuest.clear();

    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            pieces.push_back(rest);
            break;
        }
        pieces.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    // The last piece is what follows the final comma: nothing, as stored.
    if (!pieces.back().empty())
        Log::warning("DailyQuest: \"" + std::string(pieces.back()) + "\" after the last comma of \"" + QuestList +
                     "\" is ignored");
    pieces.pop_back();

    for (std::string_view piece : pieces) {
        int index = -1;
        const char* end = piece.data() + piece.size();
        const auto [ptr, ec] = std::from_chars(piece.data(), end, index);
        if (piece.empty() || ec != std::errc() || ptr != end || index < 0 ||
            static_cast<std::size_t>(index) >= achivement.size() || !achivement[static_cast<std::size_t>(index)]) {
            Log::error("DailyQuest: \"" + std::string(piece) + "\" in \"" + QuestList +
                       "\" is not the index of a quest; skipped");
            continue;
        }
        TodayQuest.push_back(achivement[static_cast<std::size_t>(index)]);
    }
}

void DailyQuest::SetUpQuest() { buildRows(TodayQuest, "QuestRow", "DailyQuest"); }

}  // namespace vantor
