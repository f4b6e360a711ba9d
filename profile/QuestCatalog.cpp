/*
 * Hands out the achievement board's everyday entries as the quests.
 */
#include "profile/QuestCatalog.h"

#include "profile/AchievementCatalog.h"

namespace vantor {

std::vector<QuestCatalog::Entry> QuestCatalog::quests() { return AchievementCatalog::everydayEntries(); }

}  // namespace vantor
