#pragma once

#include "engine/GameObject.h"

#include <memory>

namespace vantor {

// The question a new player sees over his first menu: a small box with a
// greeting, the name field, "Skip" and "OK" (the NamePrompt on the root
// decides whether it shows).
//
// Object names, for tests and tools:
//   "NamePrompt"          the root overlay, with NamePrompt
//   "NamePromptBox"       the box: "NamePromptTitle", "NamePromptText",
//                         "FirstNameInput", "NameSkipButton", "NameOkButton"
class NamePromptPanel {
public:
    static std::unique_ptr<GameObject> build(int sortingOrder);

    NamePromptPanel() = delete;
};

}  // namespace vantor
