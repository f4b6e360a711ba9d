#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The back-key dialog of a playing scene: the root "WindowManager" with its
// WindowManager and the hidden "QuitCanvas" child (drawn above the table,
// below the loading screen), which asks "Leave the game?" with the buttons
// "QuitYesButton" and "QuitNoButton".
class QuitDialogObjects {
public:
    static constexpr int kSortingOrder = 15000;

    static std::unique_ptr<GameObject> makeWindowManager();

    QuitDialogObjects() = delete;
};

}  // namespace vantor
