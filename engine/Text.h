#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/TextAlignment.h"

#include <string>

namespace vantor {

// A text label drawn inside its object's rectangle. The text is shown as it
// stands: no markup is interpreted. Labels let clicks through unless
// raycastTarget is set.
class Text : public Component {
public:
    std::string text;
    std::string font;  // the front end's font name; empty for the default font
    int fontSize = 28;
    Color color = Color::rgb(50, 50, 50);
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    bool wrap = true;  // break lines at the rectangle's width
    // One line that must stay inside the rectangle (a player's name): the
    // front end draws it smaller, down to two thirds of fontSize, and then
    // ends it with "\u2026" where it still does not fit.
    bool fitWidth = false;
    bool raycastTarget = false;

    bool visible() const { return enabled(); }
    void setVisible(bool visible) { setEnabled(visible); }

    // Own colour with the alpha of the canvas groups above.
    Color drawColor() const;
};

}  // namespace vantor
