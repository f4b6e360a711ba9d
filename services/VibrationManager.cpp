/*
 * Keeps one vibration switch in a static flag that vibrate() checks, backed by GamePreferences and
 * shown as one of two sprites on an icon.
 */
#include "services/VibrationManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "platform/Vibrator.h"
#include "services/GamePreferences.h"

#include <exception>
#include <string>

namespace vantor {

bool VibrationManager::isVibratOn = true;

namespace {
// The flag is static and outlives any one manager, so this registers a callback that puts it back
// to true.
const bool g_resetRegistered = StaticRegistry::add([] { VibrationManager::isVibratOn = true; });
}  // namespace

void VibrationManager::awake() {
    isVibratOn = GamePreferences::vibrationOn();
    showIcon();
}

void VibrationManager::setVibrationOn(bool on) {
    isVibratOn = on;
    GamePreferences::setVibrationOn(on);
    // With no manager found, the flag and the stored preference still change; only the icon is
    // skipped.
    if (VibrationManager* manager = find()) manager->showIcon();
}

void VibrationManager::OnCliclVibrate() {
    setVibrationOn(!isVibratOn);
    // find() goes by object name and may miss this manager, so its own icon is redrawn here.
    showIcon();
}

VibrationManager* VibrationManager::find() {
    Engine* engine = Engine::currentOrNull();
    GameObject* object = engine ? engine->find("VibrationManager") : nullptr;
    return object ? object->getComponent<VibrationManager>() : nullptr;
}

void VibrationManager::showIcon() {
    Image* image = VibIcon ? VibIcon->getComponent<Image>() : nullptr;
    if (!image) return;
    const std::size_t which = isVibratOn ? 1 : 0;
    // With a single sprite, "on" (index 1) leaves the picture as it was.
    if (which < VibSprite.size()) image->sprite = VibSprite[which];
}

void VibrationManager::vibrate(int ms) {
    if (!isVibratOn) return;
    try {
        Vibrator::current().vibrate(ms);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in vibrate ") + e.what());
    }
}

}  // namespace vantor
