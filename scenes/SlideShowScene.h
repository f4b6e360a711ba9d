#pragma once

namespace vantor {

class Scene;

// "SlideShow": the how-to-play or the about pictures, chosen by the menu,
// one at a time between a Previous and a Next button.
class SlideShowScene {
public:
    static void build(Scene& scene);
};

}  // namespace vantor
