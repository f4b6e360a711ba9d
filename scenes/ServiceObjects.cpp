/*
 * Builds the sound object and the toast's message box in code. The sound object is handed back
 * detached, so the caller has to add it to a scene. The message box is registered as a builder
 * function, so registering creates no object by itself.
 */
#include "scenes/ServiceObjects.h"

#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/SpriteRegistry.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "services/SoundManager.h"
#include "services/Toast.h"

#include <string>

namespace vantor {

namespace {
constexpr int kSoundEffects = 9;

std::unique_ptr<GameObject> buildMessage() {
    auto root = GameObject::create("Message");
    // The root covers the whole toast canvas, so its position is the middle of that canvas.
    root->transform().localPosition = {Toast::kCanvasWidth / 2, Toast::kCanvasHeight / 2, 0};
    root->transform().size = {Toast::kCanvasWidth, Toast::kCanvasHeight};

    auto box = GameObject::create("MessageBox");
    box->transform().size = {600, 80};
    auto* panel = box->addComponent<Image>();
    panel->sprite = SpriteRegistry::get("ui/rounded_panel");
    panel->type = ImageType::Sliced;
    panel->color = Color(0.1f, 0.1f, 0.12f, 0.9f);
    panel->raycastTarget = false;  // a message never blocks the game under it

    auto label = GameObject::create("Text");
    label->transform().size = {570, 70};
    auto* text = label->addComponent<Text>();
    text->color = Color::white();
    text->fontSize = 28;
    text->alignment = TextAlignment::MiddleCenter;
    text->raycastTarget = false;

    // Each addChild takes ownership and leaves the local pointer null, so parts are finished
    // before they are handed up, innermost first.
    box->addChild(std::move(label));
    root->addChild(std::move(box));
    return root;
}
}  // namespace

std::unique_ptr<GameObject> ServiceObjects::makeSoundManager() {
    auto object = GameObject::create("SoundManager");
    object->addComponent<AudioSource>();
    auto* sound = object->addComponent<SoundManager>();
    // The position in soundFiles is the effect's number: index 3 holds "sfx/3".
    for (int i = 0; i < kSoundEffects; ++i) sound->soundFiles.push_back(AudioClipRegistry::get("sfx/" + std::to_string(i)));
    sound->icons = {SpriteRegistry::get("icon/sound_on"), SpriteRegistry::get("icon/sound_off")};
    return object;
}

void ServiceObjects::registerMessageTemplate() { TemplateRegistry::add("Message", buildMessage); }

}  // namespace vantor
