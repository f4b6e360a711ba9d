#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace vantor {

class Button;

// One layer of the user interface that the back key closes: a dialog, a
// panel over the menu, an advert, or a whole screen. While it is open (its
// object active, no canvas group above making it click-through) and no open
// panel lies over it, the keyboard's focus moves only over its controls and
// the back key goes to it and to nothing else: it presses backButton (the
// panel's own Close, No or Back), else raises onBack; a panel with neither
// (an advert that cannot be skipped yet) just swallows the key.
class Panel : public Component {
public:
    Ptr<Button> backButton;
    Event<> onBack;

    bool isOpen() const;
    // What one press of the back key does to this panel.
    void back();

    // Adds a panel to the object whose back key presses the button.
    static Panel* closedBy(GameObject& object, Button* button);
};

}  // namespace vantor
