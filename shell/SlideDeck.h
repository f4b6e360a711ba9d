#pragma once

#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace vantor {

// The two picture series of the slide show, by sprite name: the how-to-play
// series "slide/howto/0".. and the about series "slide/about/0"... The scene
// hands these lists to SlideShowContents; the front end draws their pixels.
// Both sides read the counts from here, so a slide added to one is drawn by
// the other.
class SlideDeck {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 560;
    static constexpr int kHowToPlayCount = 9;
    static constexpr int kAboutCount = 3;

    static std::string howToPlayName(int index);
    static std::string aboutName(int index);

    static std::vector<std::string> howToPlayNames();
    static std::vector<std::string> aboutNames();

    // The sprites of SpriteRegistry behind those names.
    static std::vector<SpritePtr> howToPlay();
    static std::vector<SpritePtr> about();

    SlideDeck() = delete;
};

}  // namespace vantor
