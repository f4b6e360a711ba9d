/*
 * Plays numbered effects through one AudioSource, gated by a static on/off switch. awake() loads
 * the switch from GamePreferences; setSoundOn() changes it and the stored value together, then
 * refreshes the icon of the manager that find() returns.
 */
#include "services/SoundManager.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "services/GamePreferences.h"

#include <string>

namespace vantor {

bool SoundManager::isSoundOn = true;

namespace {
const bool g_resetRegistered = StaticRegistry::add([] { SoundManager::isSoundOn = true; });
}  // namespace

void SoundManager::awake() {
    audioSource = gameObject().getComponent<AudioSource>();
    isSoundOn = GamePreferences::soundOn();
    showIcon();
}

void SoundManager::Play(int index) {
    if (!isSoundOn) return;
    if (index < 0 || static_cast<std::size_t>(index) >= soundFiles.size()) {
        Log::error("SoundManager: no sound " + std::to_string(index) + " (there are " +
                   std::to_string(soundFiles.size()) + ")");
        return;
    }
    if (!audioSource) {
        Log::warning("SoundManager: no AudioSource on '" + gameObject().name() + "', sound " +
                     std::to_string(index) + " not played");
        return;
    }
    // The stored volume is divided by 100 for the AudioSource, so 50 plays at 0.5.
    audioSource->playOneShot(soundFiles[static_cast<std::size_t>(index)],
                             static_cast<float>(GamePreferences::soundVolume()) / 100.0f);
}

void SoundManager::setSoundOn(bool on) {
    isSoundOn = on;
    GamePreferences::setSoundOn(on);
    // Without a manager in the scene the switch is still set and stored; only the icon update is
    // skipped.
    if (SoundManager* manager = find()) manager->showIcon();
}

void SoundManager::changeStatus() {
    setSoundOn(!isSoundOn);
    // setSoundOn() refreshes only the manager found by name, so this covers an instance that
    // find() does not return.
    showIcon();
}

void SoundManager::showIcon() {
    if (!statusImage) return;
    const std::size_t which = isSoundOn ? 0 : 1;
    // With too few icons the image keeps its current sprite.
    if (which < icons.size()) statusImage->sprite = icons[which];
}

SoundManager* SoundManager::find() {
    Engine* engine = Engine::currentOrNull();
    GameObject* object = engine ? engine->find("SoundManager") : nullptr;
    return object ? object->getComponent<SoundManager>() : nullptr;
}

}  // namespace vantor
