#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <random>

namespace vantor {

// Plays this machine's side of a two-device match by itself, headless: a
// random legal card when it is this machine's turn, a random trump choice
// (a suit or the automatic one) when this machine calls trump, and "Play
// Again" on the end-of-game panel until `games` games are over. It acts
// through the same handlers the buttons call, so every move goes through the
// same checks and remote calls as a person's. Counts what it saw.
class MatchAutoPlayer : public Component {
public:
    MatchAutoPlayer(int games, std::uint32_t seed) : games_(games), random_(seed) {}

    bool finished() const { return finished_; }
    int gamesOver() const { return gamesOver_; }
    int hostWins() const { return wins_[1]; }
    int joinerWins() const { return wins_[2]; }
    int draws() const { return wins_[0]; }

protected:
    void update() override;

private:
    int games_;
    std::mt19937 random_;
    bool finished_ = false;
    int gamesOver_ = 0;
    int wins_[3] = {0, 0, 0};
};

}  // namespace vantor
