#pragma once

#include "engine/Sprite.h"

#include <vector>

namespace vantor {

class Engine;
struct DrawItem;

// What the front end draws over the scene from the engine's control state,
// the same for every scene: a gold ring round the control with the keyboard
// focus, a light ring round the control under the mouse that would take a
// click (a card only while it may be played), and the caret (or the marked
// text after Ctrl+A) of the input field being edited. Appended after the
// scene's own pictures, so they are never hidden under them; the focus and
// the hover already keep to the topmost panel.
class FocusMarks {
public:
    static void append(const Engine& engine, std::vector<DrawItem>& items);

    // The rounded ring, white, for tinting: drawn sliced to any size.
    static const SpritePtr& ring();
};

}  // namespace vantor
