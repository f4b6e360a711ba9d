#include "scenes/LoaderObjects.h"

#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "shell/SceneController.h"

namespace vantor {

namespace {
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;
}  // namespace

std::unique_ptr<GameObject> LoaderObjects::makeLoader() {
    auto root = GameObject::create("SceneController");
    root->setTag(SceneController::kTag);
    root->setSortingOrder(SceneController::kSortingOrder);
    root->transform().localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    root->transform().size = {kCanvasWidth, kCanvasHeight};
    auto* loader = root->addComponent<SceneController>();
    loader->BackgroundSprite = SceneController::builtInBackgrounds();

    // A dimmed table with a word in the middle: the next scene is a frame or
    // two away, so nothing more is needed.
    auto screen = GameObject::create("LoadingScreen");
    screen->transform().size = {kCanvasWidth, kCanvasHeight};
    auto* table = screen->addComponent<Image>();
    table->sprite = SpriteRegistry::get("background/0");
    table->color = Color(0.45f, 0.45f, 0.5f, 1);
    table->raycastTarget = true;  // nothing under it takes a click while loading

    auto label = GameObject::create("LoadingText");
    label->transform().size = {600, 90};
    auto* text = label->addComponent<Text>();
    text->text = "Loading...";
    text->fontSize = 48;
    text->bold = true;
    text->color = Color::white();
    text->alignment = TextAlignment::MiddleCenter;
    screen->addChild(std::move(label));

    screen->setActive(false);
    loader->loadingScreen = root->addChild(std::move(screen));
    return root;
}

}  // namespace vantor
