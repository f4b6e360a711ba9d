/*
 * Runs two timed effects on the name labels as routines of the owner component: a colour blink and
 * a sideways shake. Starting a blink first ends the one before it, so two of them don't fight over
 * the colours. Nudges sent and nudges shown go through one timing check, each with its own last
 * time.
 */
#include "multiplayer/PlayerLabels.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <cmath>
#include <utility>

namespace vantor {

namespace {
constexpr double kNudgeInterval = 1.0;
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeWidth = 9.0f;
}  // namespace

void PlayerLabels::blinkTurn(bool ownTurn, std::function<bool()> stillTheirTurn) {
    stopBlinking();
    blink_ = owner_.startRoutine(blink(ownTurn ? own : opponent, std::move(stillTheirTurn)));
}

void PlayerLabels::stopBlinking() {
    if (!blink_) return;
    owner_.stopRoutine(blink_);
    blink_ = {};
}

Routine PlayerLabels::blink(Ptr<Text> name, std::function<bool()> stillTheirTurn) {
    const Color colours[2] = {Color{1.0f, 0.92f, 0.016f}, Color::black()};
    int index = 1;
    while (stillTheirTurn() && name) {
        name->color = colours[index];
        co_await Wait(0.5f);
        index = 1 - index;
    }
}

// Records now only on acceptance, so refused nudges don't lengthen the wait. A clock that has gone
// backwards counts as due: with last at 10.0, 10.4 is refused, 11.0 passes, and so does 3.0.
bool PlayerLabels::due(std::optional<double>& last, double now) {
    if (last && now - *last < kNudgeInterval && now >= *last) return false;
    last = now;
    return true;
}

bool PlayerLabels::nudgeShown(double now) {
    if (!due(lastShown_, now)) return false;
    ++shown_;
    // A shake still running may have left the label off its place. Without putting it back first,
    // that offset would be saved below as the new rest_ and the label would drift.
    if (shake_) {
        owner_.stopRoutine(shake_);
        if (opponent) opponent->transform().localPosition = rest_;
    }
    if (opponent) {
        rest_ = opponent->transform().localPosition;
        shake_ = owner_.startRoutine(shake());
    }
    return true;
}

// The opponent's name shakes from side to side, dying away, and comes to
// rest where it was: who nudged is seen without a phone's vibration.
Routine PlayerLabels::shake() {
    Ptr<Text> name = opponent;
    const Vector3 rest = rest_;
    float t = 0;
    while (name && t < kShakeSeconds) {
        const float fade = 1.0f - t / kShakeSeconds;
        name->transform().localPosition = {rest.x + kShakeWidth * fade * std::sin(t * 2.0f * 3.14159265f * 9.0f),
                                           rest.y, rest.z};
        co_await NextFrame();
        t += Engine::current().time().deltaTime();
    }
    if (name) name->transform().localPosition = rest;
    shake_ = {};
}

}  // namespace vantor
