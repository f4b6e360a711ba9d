#pragma once

#include "ai/InformationSet.h"
#include "ai/SearchPlayer.h"
#include "match/ComputerLevel.h"

namespace vantor {

class RandomSource;

// Plays one seat at a level from that seat's view alone, away from any
// table object: for the headless arena, the simulated person and the
// person's hint. Easy
// and Normal are the computer's own rule-based player, told what the view
// shows the way the table would have told it; Hard is the search.
class LevelPlayer {
public:
    // A card number of the seat's, 0 when it has none to play. random gives
    // Easy its slips.
    static int chooseCard(ComputerLevel::Value level, const ai::InformationSet& view, RandomSource& random,
                          const ai::SearchOptions& hard);
    // 1-4, or 0 for the automatic choice from the open row.
    static int chooseTrump(ComputerLevel::Value level, const ai::InformationSet& view,
                           const ai::SearchOptions& hard);

    // How likely the level was to play `played` at the table `before`,
    // exactly by its own rule: Normal's card or nothing; Easy's, Normal's
    // card or a slip to any legal card. Empty for Hard, which is no rule.
    static ai::PlayModel playModel(ComputerLevel::Value level);

    LevelPlayer() = delete;
};

}  // namespace vantor
