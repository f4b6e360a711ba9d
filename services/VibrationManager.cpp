/*
 * Keeps one static on/off flag that gates vibrate() and picks the icon; the button handler flips
 * the flag and redraws.
 */
#include "services/VibrationManager.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/StaticRegistry.h"
#include "platform/Vibrator.h"

#include <exception>
#include <string>

namespace vantor {

bool VibrationManager::isVibratOn = true;

namespace {
// Runs during static initialisation and hands the registry a callback that puts the flag back to
// on.
const bool g_resetRegistered = StaticRegistry::add([] { VibrationManager::isVibratOn = true; });
}  // namespace

void VibrationManager::awake() { showIcon(); }

void VibrationManager::OnCliclVibrate() {
    isVibratOn = !isVibratOn;
    showIcon();
}

void VibrationManager::showIcon() {
    Image* image = VibIcon ? VibIcon->getComponent<Image>() : nullptr;
    if (!image) return;
    const std::size_t which = isVibratOn ? 1 : 0;
    // A list too short for the index leaves the icon as it was.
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
