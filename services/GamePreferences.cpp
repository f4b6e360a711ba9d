/*
 * Reads and writes the player's choices in the settings store of the running engine. Nothing is
 * cached here: each getter and setter asks store() anew, and without an engine the getters answer
 * with the defaults and the setters do nothing.
 */
#include "services/GamePreferences.h"

#include "engine/CaseInsensitive.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <string>

namespace vantor {

namespace {

// Callers use the pointer at once and do not keep it, as it belongs to the engine and is gone when
// the engine is.
SettingsStore* store() {
    Engine* engine = Engine::currentOrNull();
    return engine ? &engine->settings() : nullptr;
}

}  // namespace

AnimationSpeed GamePreferences::animationSpeed() {
    const SettingsStore* s = store();
    if (!s) return AnimationSpeed::Normal;
    // The limits 0 and 2 match the first and last AnimationSpeed, which makes the cast valid; a
    // new speed needs a higher limit here.
    return static_cast<AnimationSpeed>(s->readInt(kAnimationSpeedKey, 0, 2, 0));
}

void GamePreferences::setAnimationSpeed(AnimationSpeed speed) {
    if (SettingsStore* s = store()) s->setInt(kAnimationSpeedKey, static_cast<int>(speed));
}

// A wait of 0.9 seconds stays 0.9 at Normal, becomes 0.3 at Fast and 0 at Instant.
float GamePreferences::paced(float normalSeconds) {
    switch (animationSpeed()) {
        case AnimationSpeed::Normal: return normalSeconds;
        case AnimationSpeed::Fast: return normalSeconds / 3;
        case AnimationSpeed::Instant: return 0;
    }
    return normalSeconds;
}

int GamePreferences::soundVolume() {
    const SettingsStore* s = store();
    return s ? s->readInt(kSoundVolumeKey, 0, 100, kDefaultVolume) : kDefaultVolume;
}

void GamePreferences::setSoundVolume(int percent) {
    // Clamped before storing, so 150 is kept as 100 and -5 as 0.
    if (SettingsStore* s = store()) s->setInt(kSoundVolumeKey, std::clamp(percent, 0, 100));
}

bool GamePreferences::soundOn() {
    const SettingsStore* s = store();
    return !s || s->readInt(kSoundOnKey, 0, 1, 1) == 1;
}

void GamePreferences::setSoundOn(bool on) {
    if (SettingsStore* s = store()) s->setInt(kSoundOnKey, on ? 1 : 0);
}

bool GamePreferences::vibrationOn() {
    const SettingsStore* s = store();
    return !s || s->readInt(kVibrationOnKey, 0, 1, 1) == 1;
}

void GamePreferences::setVibrationOn(bool on) {
    if (SettingsStore* s = store()) s->setInt(kVibrationOnKey, on ? 1 : 0);
}

const char* GamePreferences::nameOf(AnimationSpeed speed) {
    switch (speed) {
        case AnimationSpeed::Normal: return "Normal";
        case AnimationSpeed::Fast: return "Fast";
        case AnimationSpeed::Instant: return "Instant";
    }
    return "Normal";
}

// Compares with nameOf, so both directions use the same spelling: "FAST" gives Fast, an unknown
// word gives nothing. A new speed must be added to this list as well.
std::optional<AnimationSpeed> GamePreferences::speedNamed(std::string_view name) {
    for (AnimationSpeed s : {AnimationSpeed::Normal, AnimationSpeed::Fast, AnimationSpeed::Instant})
        if (equalsIgnoringCase(name, nameOf(s))) return s;
    return std::nullopt;
}

}  // namespace vantor
