/*
 * Holds the board's content as two constant tables and turns their rows into Achievement objects.
 * boardEntries joins the long-running and the everyday table, everydayEntries takes the second
 * alone, and both build new objects through make, which fetches the picture from the sprite
 * registry. boardIds walks the same tables but reads only the ids. Row order in the tables is the
 * order of the results.
 */
#include "profile/AchievementCatalog.h"

#include "engine/SpriteRegistry.h"

#include <cstdint>

namespace vantor {

namespace {

// The tables fill these fields by position, and condition comes before reward, the reverse of
// Achievement. Both are integers, so a swapped pair still compiles: {..., 10, 1000} asks for 10
// and pays 1000.
struct Row {
    std::int32_t id;
    const char* name;
    const char* description;
    const char* icon;
    std::int32_t condition;
    std::int32_t reward;
};

// Rewards are weighed against the usual bet of 500: a first step pays a
// little, a long run pays several bets.
constexpr Row kLongRunning[] = {
    {1, "Take a Seat", "Play 10 matches", "achievement/cards", 10, 500},
    {2, "First Victory", "Win your first match", "achievement/trophy", 1, 250},
    {3, "Seasoned Player", "Win 10 matches", "achievement/trophy", 10, 1000},
    {4, "Champion", "Win 50 matches", "achievement/trophy", 50, 5000},
    {5, "Hat Trick", "Win 3 matches in a row", "achievement/streak", 3, 1000},
    {6, "Unstoppable", "Win 6 matches in a row", "achievement/streak", 6, 2500},
    {7, "Legend of the Table", "Win 9 matches in a row", "achievement/streak", 9, 5000},
};

// The trump choices are told apart by the suit's picture, as the table shows it.
constexpr Row kEveryday[] = {
    {100, "Daily Winner", "Win 5 matches", "achievement/trophy", 5, 500},
    {101, "Lucky Spin", "Spin the fortune wheel", "achievement/wheel", 1, 100},
    {102, "Loyal Player", "Collect the daily reward", "achievement/gift", 1, 100},
    {103, "Fourth Suit Caller", "Choose \u2660 as trump 3 times", "suit/4", 3, 150},
    {104, "Third Suit Caller", "Choose \u2663 as trump 3 times", "suit/3", 3, 150},
    {105, "First Suit Caller", "Choose \u2665 as trump 3 times", "suit/1", 3, 150},
    {106, "Second Suit Caller", "Choose \u2666 as trump 3 times", "suit/2", 3, 150},
    {107, "On a Roll", "Win 3 matches in a row", "achievement/streak", 3, 500},
    {108, "Perfect Play", "End a match in a draw", "achievement/star", 1, 300},
    {109, "Movie Night", "Watch 3 reward videos", "achievement/video", 3, 300},
};

// Assigns by member name, so the different field order does not matter here. isDone and progress
// keep their defaults, false and 0.
AchievementCatalog::Entry make(const Row& row) {
    auto entry = std::make_shared<AchievementSystem::Achievement>();
    entry->id = row.id;
    entry->name = row.name;
    entry->description = row.description;
    entry->sprite = SpriteRegistry::get(row.icon);
    entry->condition = row.condition;
    entry->reward = row.reward;
    return entry;
}

}  // namespace

std::vector<AchievementCatalog::Entry> AchievementCatalog::boardEntries() {
    std::vector<Entry> out;
    for (const Row& row : kLongRunning) out.push_back(make(row));
    for (const Row& row : kEveryday) out.push_back(make(row));
    return out;
}

std::vector<AchievementCatalog::Entry> AchievementCatalog::everydayEntries() {
    std::vector<Entry> out;
    for (const Row& row : kEveryday) out.push_back(make(row));
    return out;
}

// Has to walk the same tables in the same order as boardEntries; a table added there must be added
// here too, or its ids are missing from this list.
std::vector<std::int32_t> AchievementCatalog::boardIds() {
    std::vector<std::int32_t> out;
    for (const Row& row : kLongRunning) out.push_back(row.id);
    for (const Row& row : kEveryday) out.push_back(row.id);
    return out;
}

}  // namespace vantor
