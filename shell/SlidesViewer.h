#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <vector>

namespace vantor {

// Shows one picture of a series at a time in the Image on its own object,
// with a Next and a Previous button whose labels (their Text children) say
// where a press goes; past either end of the series it returns to the menu.
class SlidesViewer : public Component {
public:
    std::int32_t slideNumber = 0;
    std::vector<SpritePtr> slides;  // set by SlideShowContents
    Ptr<GameObject> nextButton;
    Ptr<GameObject> previousButton;

    // Shows picture slideNumber and labels the buttons: "Menu" on the next
    // button at the last picture, else on the previous button at the first.
    void showSlide();
    void Next();
    void Previous();
    void beginSlideShow() { showSlide(); }
    // Leaves the slides for the menu behind the loading screen.
    void backToMenu();
};

}  // namespace vantor
