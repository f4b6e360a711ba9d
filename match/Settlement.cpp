/*
 * Turns the winner's number into an outcome seen from the local player, then applies that outcome
 * in one switch: message, sound, achievement counts and, after a win or a loss, the streak
 * counters in the settings store. One table of streaks serves both cases, so a win and a loss walk
 * the same rows. Settling adds to stored counts and keeps no record of having run, so it must be
 * called once per finished game.
 */
#include "match/Settlement.h"

#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "match/CardFlight.h"
#include "profile/AchievementInterface.h"
#include "rules/Saturating.h"

#include <vector>

namespace vantor {

namespace {

// The streak counters, with the achievements a broken streak lowers.
struct Streak {
    const char* key;
    int limit;
    // Achievement ids counted down when a loss finds the streak still below its limit.
    std::vector<int> lowered;
};

const std::vector<Streak>& streaks() {
    static const std::vector<Streak> s = {
        {"3roundOff", 3, {5, 107}},
        {"6roundOff", 6, {6}},
        {"9roundOff", 9, {7}},
    };
    return s;
}

std::int32_t streakOf(const SettingsStore& settings, const Streak& s) {
    return settings.readInt(s.key, 0, rules::kMaxCount, 0);
}

}  // namespace

// Zero is tested first, so an even game is a draw whatever the local player's number is.
Settlement::Outcome Settlement::outcomeFor(int result, int localPlayer) {
    if (result == 0) return Outcome::Drawn;
    return result == localPlayer ? Outcome::Won : Outcome::Lost;
}

void Settlement::settle(Outcome outcome, const Ptr<Text>& gameOverText) {
    SettingsStore& settings = Engine::current().settings();
    switch (outcome) {
        case Outcome::Drawn:
            if (gameOverText) gameOverText->text = "Game Over!\nIt's a Draw";
            CardFlight::playSound(4, "GameController");
            AchievementInterface::Increment(108);
            break;
        case Outcome::Won:
            if (gameOverText) gameOverText->text = "Game Over!\nYou Win...";
            CardFlight::playSound(2, "GameController");
            for (int id : {2, 3, 4, 100, 5, 6, 7, 107}) AchievementInterface::Increment(id);
            for (const Streak& s : streaks())
                settings.setInt(s.key, rules::saturatingAdd(streakOf(settings, s), 1));
            break;
        case Outcome::Lost:
            if (gameOverText) gameOverText->text = "Game Over!\nYou Lose...";
            CardFlight::playSound(3, "GameController");
            // A streak that has reached its limit is kept at the limit (its
            // achievement is earned); a shorter one starts over.
            for (const Streak& s : streaks()) {
                // With all three counters at 4, a loss sets the first back to 3 and leaves its
                // achievements alone, while the other two go to 0 and achievements 6 and 7 are
                // counted down.
                if (streakOf(settings, s) < s.limit) {
                    settings.setInt(s.key, 0);
                    for (int id : s.lowered) AchievementInterface::Decrement(id);
                } else {
                    settings.setInt(s.key, s.limit);
                }
            }
            break;
    }
}

}  // namespace vantor
