#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <vector>

namespace vantor {

// Picks the series the slide show shows, on the object that carries the
// SlidesViewer: the main menu sets slideShowNumber before loading the scene.
class SlideShowContents : public Component {
public:
    static constexpr std::int32_t kAbout = 1;
    static constexpr std::int32_t kHowToPlay = 2;

    // 2 how to play, 1 about; kept between scenes.
    static std::int32_t slideShowNumber;

    std::vector<SpritePtr> aboutSlides;
    std::vector<SpritePtr> howToPlaySlides;

protected:
    // Hands the chosen series to the viewer and shows its first picture.
    void awake() override;
};

}  // namespace vantor
