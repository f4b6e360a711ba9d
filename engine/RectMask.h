#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"

#include <optional>

namespace vantor {

class GameObject;

// Clips the object's descendants to its rectangle: the front end draws them
// only inside it and clicks outside it do not reach them. A scroll view puts
// one on its viewport.
class RectMask : public Component {
public:
    // The intersection of the rectangles of the enabled masks above the
    // object (not its own), or nothing when no mask clips it.
    static std::optional<Rect> clipRect(const GameObject& object);
};

}  // namespace vantor
