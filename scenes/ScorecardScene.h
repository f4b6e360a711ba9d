#pragma once

namespace vantor {

class Scene;

// The score card shown after each game against the computer: a summary of the
// running score and one row per round in a scrolling list. Under the summary,
// "PlayAgainButton" starts the next round (after the coin check) and
// "MenuButton" goes back to the menu, both through "MenuBehavior".
class ScorecardScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
