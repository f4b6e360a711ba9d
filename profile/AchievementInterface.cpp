#include "profile/AchievementInterface.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "profile/AchievementRecord.h"

#include <exception>
#include <limits>

namespace vantor {

void AchievementInterface::Increment(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.getString(key);
    Log::info("Achievement " + key + " string " + text);
    // Records are created by the board's rows; until one has been shown the
    // counter does not count.
    if (text.empty()) return;
    try {
        AchievementRecord record = AchievementRecord::parse(text);
        Log::info("Achievement " + key + " progress " + std::to_string(record.progress) + " isClaimed " +
                  (record.isClaimed ? "True" : "False"));
        if (record.progress < std::numeric_limits<std::int32_t>::max()) ++record.progress;
        const std::string updated = record.toText();
        settings.setString(key, updated);
        Log::info("Achievement " + key + " string " + updated);
    } catch (const std::exception& e) {
        Log::error("Exception While Increment Achievement Id" + key + " " + e.what());
    }
}

void AchievementInterface::Decrement(int id) {
    SettingsStore& settings = Engine::current().settings();
    const std::string key = keyOf(id);
    const std::string text = settings.getString(key);
    Log::info("Achievement " + key + " string " + text);
    if (text.empty()) return;
    try {
        AchievementRecord record = AchievementRecord::parse(text);
        Log::info("Achievement " + key + " progress " + std::to_string(record.progress) + " isClaimed " +
                  (record.isClaimed ? "True" : "False"));
        record.progress = record.progress > 10 ? record.progress - 10 : 0;
        record.isClaimed = false;
        const std::string updated = record.toText();
        settings.setString(key, updated);
        Log::info("Achievement " + key + " string " + updated);
    } catch (const std::exception& e) {
        Log::error("Exception While Decrement Achievement Id" + key + " " + e.what());
    }
}

}  // namespace vantor
