/*
 * Assembles the screen that names the trump caller. The text is created empty and its pointer is
 * given to the SelectTrumpCaller, which sits on an object of its own outside the canvas. The scene
 * then takes ownership of every object.
 */
#include "scenes/SetupGameScene.h"

#include "scenes/UiParts.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRegistry.h"
#include "engine/Text.h"
#include "match/SelectTrumpCaller.h"
#include "scenes/CardObjects.h"
#include "scenes/LoaderObjects.h"
#include "scenes/ServiceObjects.h"

#include <memory>
#include <string>

namespace vantor {

namespace {

// The parent owns the new object; the returned pointer is only for further styling or wiring and
// is valid as long as that object lives.
Text* addText(GameObject& parent, const std::string& name, Vector3 position, Vector2 size, int fontSize,
              std::string value) {
    GameObject* o = parent.addChild(GameObject::create(name));
    o->transform().localPosition = position;
    o->transform().size = size;
    auto* t = o->addComponent<Text>();
    t->text = std::move(value);
    t->fontSize = fontSize;
    t->alignment = TextAlignment::MiddleCenter;
    t->color = Color::white();
    return t;
}

}  // namespace

void SetupGameScene::build(Scene& scene) {
    auto canvas = UiParts::canvas();
    UiParts::background(*canvas);

    addText(*canvas, "Title", {0, -120, 0}, {700, 70}, 48, "Trump Selector")->bold = true;
    Text* display = addText(*canvas, "TrumpCallerText", {0, 10, 0}, {500, 90}, 64, "");
    display->bold = true;

    auto selector = GameObject::create("SelectTrumpCaller");
    selector->addComponent<SelectTrumpCaller>()->display = display;

    // Moving the canvas hands over ownership without relocating its objects, so the selector's
    // display pointer stays good.
    scene.add(std::move(canvas));
    scene.add(CardObjects::makeCardServices());
    scene.add(CardObjects::makeMoveObject());
    scene.add(makeSoundManager());
    scene.add(std::move(selector));
    scene.add(makeLoader());
}

}  // namespace vantor
