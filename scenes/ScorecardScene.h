#pragma once

namespace vantor {

class Scene;

// The score card shown after each game against the computer: a summary of the
// running score and one row per round in a scrolling list.
class ScorecardScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
