/*
 * Chooses one of two picture lists by a static number and hands it to the SlidesViewer on the same
 * object. The number is read only in awake(), so it must be set before then.
 */
#include "shell/SlideShowContents.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "shell/SlidesViewer.h"

#include <string>

namespace vantor {

std::int32_t SlideShowContents::slideShowNumber = SlideShowContents::kHowToPlay;

namespace {
const bool g_resetRegistered =
    StaticRegistry::add([] { SlideShowContents::slideShowNumber = SlideShowContents::kHowToPlay; });
}  // namespace

void SlideShowContents::awake() {
    auto* viewer = gameObject().getComponent<SlidesViewer>();
    if (!viewer) {
        Log::error("SlideShowContents: no SlidesViewer on \"" + gameObject().name() + "\"; nothing to show");
        return;
    }
    if (slideShowNumber == kHowToPlay) {
        viewer->slides = howToPlaySlides;
    } else if (slideShowNumber == kAbout) {
        viewer->slides = aboutSlides;
    } else {
        Log::warning("SlideShowContents: unknown slide show " + std::to_string(slideShowNumber) +
                     "; showing how to play");
        viewer->slides = howToPlaySlides;
    }
    // Comes after the list is assigned, because showSlide() reads it at once for the picture and
    // the button labels.
    viewer->showSlide();
}

}  // namespace vantor
