/*
 * Lists the toasts now on screen by walking the engine's root objects and copying the text, edge
 * and time out of each, so the result stays usable after the toasts are gone.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "services/Toast.h"
#include "services/ToastTimer.h"

#include <string>
#include <vector>

namespace vantor::testsupport {

// A toast on screen as the player sees it: its text, edge and time.
struct ShownToast {
    std::string text;
    Toast::POSITION position;
    float seconds;
};

inline std::vector<ShownToast> shownToasts(const Engine& engine) {
    std::vector<ShownToast> out;
    for (const auto& root : engine.roots()) {
        // A toast already marked for destruction no longer counts, though it is still among the
        // roots.
        if (root->name() != "Message(Clone)" || root->pendingDestroy()) continue;
        const auto* timer = root->getComponent<ToastTimer>();
        const Text* label = root->child(0) ? root->child(0)->getComponentInChildren<Text>(true) : nullptr;
        out.push_back({label ? label->text : "", timer ? timer->position : Toast::TOP, timer ? timer->seconds : 0});
    }
    return out;
}

}  // namespace vantor::testsupport
