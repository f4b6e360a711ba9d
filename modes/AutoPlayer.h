#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <functional>
#include <random>

namespace vantor {

// Plays the person's side by itself, for demonstrations and benchmarks: after
// a pause for thought it clicks a random playable card when it is the
// person's turn, a random suit (or the automatic choice) when the person
// calls trump, "Play Again" on the score card and "Play vs Computer" on the
// menu, after collecting the day's reward; out of coins, the menu notice's
// video for coins, closed once it has run to its end. It clicks only
// controls that nothing covers, and only through the function it is given
// (in the window: made-up SDL mouse events), so every move takes the same
// path as a person's. Lives on an object that survives
// scene loads; the pause is a timed routine, so the window's loop still
// sleeps while it thinks.
class AutoPlayer : public Component {
public:
    static constexpr float kThinkSeconds = 0.6f;

    AutoPlayer(std::function<void(Vector2)> click, std::uint32_t seed) : click_(std::move(click)), random_(seed) {}

    // Presses keys (through the function given, in the window made-up SDL
    // key events) instead of clicking: a control's shortcut, else the digit
    // that puts the focus on it, then Return.
    void useKeys(std::function<void(Key, unsigned)> press) { press_ = std::move(press); }

    // Games this side plays at the two-device table before leaving the
    // end-of-game panel up.
    int matchGames = 1;

    // The canvas point it would click now, if any.
    bool nextMove(Vector2& point);

protected:
    void lateUpdate() override;

private:
    Routine think();
    bool nextMove(Vector2& point, GameObject*& target);

    std::function<void(Vector2)> click_;
    std::function<void(Key, unsigned)> press_;
    std::mt19937 random_;
    RoutineHandle thinking_;
};

}  // namespace vantor
