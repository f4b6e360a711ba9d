#include "scenes/SlideShowScene.h"

#include "engine/Panel.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiParts.h"
#include "shell/SlideDeck.h"
#include "shell/SlideShowContents.h"
#include "shell/SlidesViewer.h"

#include <memory>

namespace vantor {

namespace {

// The picture, a little above the middle to leave room for the buttons.
constexpr Vector3 kSlidePosition{0, -42, 0};
constexpr Vector2 kSlideSize{SlideDeck::kWidth, SlideDeck::kHeight};
constexpr Vector2 kButtonSize{230, 72};
constexpr float kButtonY = 296;

}  // namespace

void SlideShowScene::build(Scene& scene) {
    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);

    // A dark rim so the picture stands off the table.
    Image* rim = UiParts::box(*canvas, "SlideFrame", kSlidePosition, {kSlideSize.x + 16, kSlideSize.y + 16},
                              Color(0, 0, 0, 0.55f));
    rim->raycastTarget = false;

    GameObject* slides = UiParts::child(*canvas, "SlideShow", kSlidePosition, kSlideSize);
    auto* picture = slides->addComponent<Image>();
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    auto* viewer = slides->addComponent<SlidesViewer>();

    Button* previous = UiParts::button(*canvas, "PreviousButton", {-kSlideSize.x / 2 + kButtonSize.x / 2, kButtonY, 0},
                                       kButtonSize, "Previous", 32, [viewer] { viewer->Previous(); });
    Button* next = UiParts::button(*canvas, "NextButton", {kSlideSize.x / 2 - kButtonSize.x / 2, kButtonY, 0},
                                   kButtonSize, "Next", 32, [viewer] { viewer->Next(); });
    viewer->previousButton = &previous->gameObject();
    viewer->nextButton = &next->gameObject();
    previous->shortcut = Key::Left;
    next->shortcut = Key::Right;
    // The slide show is the bottom layer: the back key leaves it for the menu.
    canvas->addComponent<Panel>()->onBack.addListener([v = Ptr<SlidesViewer>(viewer)] {
        if (v) v->backToMenu();
    });

    // Added after the viewer and its buttons are wired: on waking it hands
    // over the series and shows the first picture.
    auto* contents = slides->addComponent<SlideShowContents>();
    contents->howToPlaySlides = SlideDeck::howToPlay();
    contents->aboutSlides = SlideDeck::about();

    scene.add(std::move(canvas));
    scene.add(makeSoundManager());
    scene.add(makeLoader());
}

}  // namespace vantor
