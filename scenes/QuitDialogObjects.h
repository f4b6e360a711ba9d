#pragma once

#include "engine/GameObject.h"

#include <functional>
#include <memory>

namespace vantor {

// The back-key dialog of a playing scene: the root "WindowManager" with its
// WindowManager and the hidden "QuitCanvas" child (drawn above the table,
// below the loading screen), which asks "Leave the game?" with the buttons
// "QuitYesButton" and "QuitNoButton". While betAtStake says so, the question
// adds that the bet of the round is lost; without it there is no bet line.
class QuitDialogObjects {
public:
    static constexpr int kSortingOrder = 15000;

    static std::unique_ptr<GameObject> makeWindowManager(std::function<bool()> betAtStake = {});

    QuitDialogObjects() = delete;
};

}  // namespace vantor
