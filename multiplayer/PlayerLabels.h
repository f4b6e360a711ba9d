#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

#include <array>
#include <functional>
#include <optional>

namespace vantor {

class Component;
class Text;

// The two players' names on the two-device table: the name of the player
// whose turn it is blinks, and the opponent's shakes when a nudge (Buzz)
// comes. Nudges are limited each way: at most one a second is sent, and at
// most one a second is shown, whatever the other machine sends.
class PlayerLabels {
public:
    explicit PlayerLabels(Component& owner) : owner_(owner) {}

    Ptr<Text> own;       // this machine's player
    Ptr<Text> opponent;  // the other one

    // The name of the player to play blinks while stillTheirTurn() holds.
    void blinkTurn(bool ownTurn, std::function<bool()> stillTheirTurn);
    void stopBlinking();

    // Whether a nudge may go out now (now: seconds on the host's clock).
    bool nudgeMaySend(double now) { return due(lastSent_, now); }
    // A nudge arrived: false when one was shown less than a second ago;
    // else the opponent's name starts shaking.
    bool nudgeShown(double now);
    int nudgesShown() const { return shown_; }

    static constexpr int kNudgeVibrationMs = 300;
    static constexpr int kNudgeSound = 8;

private:
    static bool due(std::optional<double>& last, double now);
    Routine blink(Ptr<Text> name, std::function<bool()> stillTheirTurn);
    Routine shake();

    Component& owner_;
    RoutineHandle blink_;
    RoutineHandle shake_;
    Vector3 rest_;
    std::optional<double> lastSent_;
    std::optional<double> lastShown_;
    int shown_ = 0;
};

}  // namespace vantor
