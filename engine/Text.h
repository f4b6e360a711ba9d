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
    bool raycastTarget = false;

    bool visible() const { return enabled(); }
    void setVisible(bool visible) { setEnabled(visible); }

    // Own colour with the alpha of the canvas groups above.
    Color drawColor() const;
};

}  // namespace vantor
