#pragma once

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace vantor {

// A push button: a click runs onClick.
class Button : public Selectable {
public:
    Event<> onClick;

    // Runs onClick when the button is active, enabled and interactable;
    // returns whether it ran.
    bool press();

    void onPointerClick(Vector2 canvasPoint) override;
};

}  // namespace vantor
