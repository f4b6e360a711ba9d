/*
 * Steps through a list of pictures by moving slideNumber and redrawing through showSlide(), which
 * also rewrites the button labels. A step past either end goes to backToMenu() instead, which
 * hands the scene change to the SceneController found by tag, or loads the menu directly when
 * there is none.
 */
#include "shell/SlidesViewer.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "shell/SceneController.h"

#include <string>

namespace vantor {

namespace {

void relabel(const Ptr<GameObject>& button, const char* label) {
    if (!button) return;
    if (auto* text = button->getComponentInChildren<Text>(true)) text->text = label;
}

}  // namespace

void SlidesViewer::showSlide() {
    const auto count = static_cast<std::int32_t>(slides.size());
    if (count == 0) {
        Log::warning("SlidesViewer: the series has no pictures; both buttons lead back to the menu");
    } else if (slideNumber < 0 || slideNumber >= count) {
        Log::warning("SlidesViewer: picture " + std::to_string(slideNumber) + " is not in a series of " +
                     std::to_string(count) + "; showing the first");
        slideNumber = 0;
    }
    if (auto* image = gameObject().getComponent<Image>(); image && count > 0)
        image->sprite = slides[static_cast<std::size_t>(slideNumber)];

    // Both labels are reset first, since a button keeps its text between pictures: going back from
    // the last one would otherwise leave "Menu" on the next button.
    relabel(nextButton, "Next");
    relabel(previousButton, "Previous");
    if (slideNumber >= count - 1)
        relabel(nextButton, "Menu");
    else if (slideNumber == 0)
        relabel(previousButton, "Menu");
}

void SlidesViewer::Next() {
    // The size is made signed before 1 is taken off, so an empty series gives -1 and 0 >= -1 leads
    // to the menu; unsigned, it would wrap to a huge number.
    if (slideNumber >= static_cast<std::int32_t>(slides.size()) - 1) {
        backToMenu();
        return;
    }
    ++slideNumber;
    showSlide();
}

void SlidesViewer::Previous() {
    if (slideNumber > 0) {
        --slideNumber;
        showSlide();
        return;
    }
    backToMenu();
}

void SlidesViewer::backToMenu() {
    Engine& engine = Engine::current();
    GameObject* loaderObject = engine.findWithTag(SceneController::kTag);
    SceneController* loader = loaderObject ? loaderObject->getComponent<SceneController>() : nullptr;
    if (!loader) {
        Log::warning("SlidesViewer: no scene loader in the scene; loading \"Menu\" directly");
        engine.loadScene(SceneController::MAINMENU);
        return;
    }
    loader->isLoding = true;
    loader->startRoutine(loader->LoadLevelWithName(SceneController::MAINMENU));
}

}  // namespace vantor
