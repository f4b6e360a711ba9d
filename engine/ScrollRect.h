#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace vantor {

class GameObject;

// A scroll view: moves `content` (a descendant of the viewport) within the
// viewport's rectangle, never past its ends. The viewport (the scroll view's
// own object unless set) gets a RectMask at awake, so the content is drawn
// and clicked only inside it.
//
// normalizedPosition: (0, 0) shows the content's top-left corner, (1, 1) its
// bottom-right. Content smaller than the viewport along an axis sits at the
// viewport's top or left edge. Movement is clamped after every scroll and each
// late update, so content that grows or shrinks stays in range.
class ScrollRect : public Component {
public:
    Ptr<GameObject> content;
    Ptr<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    GameObject& viewportObject() const;
    Rect viewRect() const;

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 position);

    // Moves the content by delta canvas pixels on the enabled axes (a drag, or
    // the mouse wheel turned into pixels by the front end), clamped.
    void scroll(Vector2 delta);

protected:
    void awake() override;
    void lateUpdate() override;

private:
    // Moves the content so its top-left corner is at `corner` on the enabled
    // axes, clamped; raises onValueChanged when the position changed.
    void moveContentTo(Vector2 corner);
};

}  // namespace vantor
